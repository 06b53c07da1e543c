// CZentrovaApp: the application object. It starts the program (one running
// instance per user; a second start hands its command line over and ends),
// reads the command-line options that choose the settings file and the ion
// mass, creates the two document templates and the main frame, and opens the
// file named on the command line. It holds what outlives documents: the
// settings location, the "-i" text, the ion window template and the flag
// that the integration tablet is open.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "document/DocumentContext.h"
#include "platform/Framework.h"
#include "platform/Settings.h"
#include "platform/SingleInstance.h"

class CMainFrame;
class CIntegrationTabletDlg;

// The name under which the first instance can be found (the old window class).
inline const char* const kZentrovaClass = "ZentrovaClass";

class CZentrovaApp : public CWinApp {
public:
    CZentrovaApp();
    ~CZentrovaApp() override;

    bool InitApplication() override;
    bool InitInstance() override;
    int ExitInstance() override;

    // The command line as one text: the arguments joined by single blanks.
    // Where each argument starts is kept, so that an option is recognised
    // only there, even inside an argument that holds blanks.
    void SetCommandLine(const std::vector<std::string>& args);
    // Reads the options "-i" (ion mass), "-u" (user name) and "-f" (file),
    // also in upper case, and returns the name of the file to open (possibly
    // empty). An option counts only where an argument starts (at the start of
    // the line or after a blank), so a path such as /data/A-FILE.CDF is not
    // split. A value runs to the next " -" or the end and is not trimmed.
    std::string ParseCommandLine(const std::string& cmd);
    // The same with the arguments' start positions given: a value then runs
    // to the next argument that starts with "-".
    std::string ParseCommandLine(const std::string& cmd, const std::vector<size_t>& argumentStarts);
    // ParseCommandLine of the line that SetCommandLine gave, by its arguments.
    std::string ParseOwnCommandLine();

    // Opens path through the chromatogram template; reports what was opened
    // to m_traceOpen when that is set.
    CDocument* OpenDocumentFile(const std::string& path) override;

    // The settings access of this run (application profile or private file).
    CSettings Settings() const;
    // What a new document takes from the application.
    DocumentContext MakeDocumentContext();
    CMainFrame* MainFrame() const { return m_pMainFrame.get(); }

    void OnAppAbout();
    // Makes the integration tablet (the main frame's Integration Tablet
    // command); false when its window cannot be made.
    bool OpenIntegrationTablet();

    // --- State that outlives documents -------------------------------------------
    std::string m_strUserName;                  // the "-u" value; empty: the application profile
    std::string m_strIniPath;                   // that user's private settings file
    std::string m_strIonArg = "-1";             // the "-i" value, read by every new document
    CMultiDocTemplate* m_pGcTemplate = nullptr; // template 3, registered
    std::unique_ptr<CMultiDocTemplate> m_pGcMsTemplate;     // template 7, ion windows only
    std::unique_ptr<CMultiDocTemplate> m_pSpectrumTemplate; // template 8, mass spectra only
    BOOL m_bTabletOpen = 0;                     // 1 while the integration tablet is open
    CIntegrationTabletDlg* m_pTablet = nullptr; // that tablet (it owns itself)

    // --- Start-up ------------------------------------------------------------------
    std::string m_strCommandLine;
    std::vector<size_t> m_argumentStarts; // where each argument starts in m_strCommandLine
    SettingsLocations m_locations = DefaultSettingsLocations();
    IInstanceChannel* m_pInstance = nullptr;
    // True when InitInstance ended because the command line went to a
    // running instance.
    bool m_bForwarded = false;
    // A "-u" value that could not name a folder under the users' directory
    // (empty when none was refused).
    std::string m_strRefusedUserName;
    // Called with a line that names each document opened (the path and the
    // ion text it was constructed with); set only when tracing is asked for.
    std::function<void(const std::string&)> m_traceOpen;

protected:
    bool OnCmdMsg(UINT nID, CCmdUI* pCmdUI) override;

private:
    bool ForwardToFirstInstance();
    std::unique_ptr<CMainFrame> m_pMainFrame;
};
