// Opening a document from a path without a window, for every subcommand.
//
// A session holds what a document needs from the application: the file
// system (the real disk, or any other in tests), the settings location and
// user name, the "-i" ion text, a user interface that records every message
// box instead of showing it, and a main-frame link that records what the
// readers ask of the main frame (a GC/MS scan file with a selected mass asks
// for an ion window).
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "document/KelvorinDoc.h"
#include "platform/RecordingUserInterface.h"

struct SessionOptions {
    // The "-u" user name: empty selects the application profile, any other
    // name that user's private settings file.
    std::string userName;
    // The "-i" text from which a new document takes m_fSelectedMass.
    std::string ionArg = "-1";
};

class DocumentSession : private IMainFrameLink {
public:
    struct SentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

    // A session on the real disk with the settings of DefaultSettingsLocations().
    // Null, with the reason in *error, when the user name cannot name a
    // settings file.
    static std::unique_ptr<DocumentSession> OnDisk(const SessionOptions& options,
                                                   std::string* error);
    // A session on any file system (tests); same refusal.
    static std::unique_ptr<DocumentSession> Create(IFileSystem& files,
                                                   const SettingsLocations& where,
                                                   const SessionOptions& options,
                                                   std::string* error);

    // Constructs a new document on path (replacing any earlier one) and runs
    // the open sequence; returns OpenDataFile's result.
    BOOL Open(const std::string& path);
    // What List Ions reads first while the ion data is pending: the AIA ion
    // table for an AIA mass-spectral document, the scan records for the other
    // GC/MS documents. Returns the name of the reader that ran, or "" when
    // none did (a GC document, or the ions were already read).
    std::string ReadPendingIons();

    CKelvorinDoc& Document() { return *m_doc; }
    const CKelvorinDoc& Document() const { return *m_doc; }
    bool HasDocument() const { return m_doc != nullptr; }
    BOOL OpenResult() const { return m_result; }
    const std::string& Path() const { return m_path; }
    // Every message box shown since the session began, in order.
    const std::vector<ShownMessage>& Messages() const { return m_ui.Messages(); }
    // Writes each error and warning that the load showed to err, one line
    // each ("zentrova-cli COMMAND: PATH: text"); returns kExitDataProblem
    // when there was one, else kExitOk.
    int ReportLoadProblems(const std::string& command, std::ostream& err) const;
    // Every message sent to the main frame, in order.
    const std::vector<SentMessage>& SentToMainFrame() const { return m_sent; }
    const CSettings& Settings() const { return m_settings; }

private:
    DocumentSession(IFileSystem& files, CSettings settings, std::string ionArg);
    LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

    std::unique_ptr<IFileSystem> m_ownedFiles;
    IFileSystem& m_files;
    CSettings m_settings;
    std::string m_ionArg;
    RecordingUserInterface m_ui;
    std::vector<SentMessage> m_sent;
    std::unique_ptr<CKelvorinDoc> m_doc;
    BOOL m_result = FALSE;
    std::string m_path;
};
