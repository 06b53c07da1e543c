#include "app/ZentrovaApp.h"

#include <cctype>

#include "app/MainFrame.h"
#include "app/TitleChildWnd.h"
#include "document/KelvorinDoc.h"
#include "platform/Dialog.h"
#include "views/chromatogram/KelvorinView.h"
#include "views/ion/MSIonView.h"

namespace {

constexpr UINT kAboutDialog = 100;

// The position of the first option "-x" (else "-X") that starts an
// argument, or npos.
size_t FindOption(const std::string& cmd, char letter) {
    const char cases[] = {letter,
                          static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))};
    for (char c : cases) {
        const std::string option = {'-', c};
        for (size_t pos = cmd.find(option); pos != std::string::npos;
             pos = cmd.find(option, pos + 1)) {
            if (pos == 0 || cmd[pos - 1] == ' ') {
                return pos;
            }
        }
    }
    return std::string::npos;
}

// The text after the two option characters up to the next " -", or the end.
std::string OptionValue(const std::string& cmd, size_t pos) {
    const size_t start = pos + 2;
    const size_t end = cmd.find(" -", start);
    return cmd.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

const CommandEntry<CZentrovaApp> kCommands[] = {
    {ID_APP_ABOUT, &CZentrovaApp::OnAppAbout, nullptr},
};

} // namespace

CZentrovaApp::CZentrovaApp() = default;

CZentrovaApp::~CZentrovaApp() = default;

bool CZentrovaApp::InitApplication() {
    return CWinApp::InitApplication();
}

void CZentrovaApp::SetCommandLine(const std::vector<std::string>& args) {
    m_strCommandLine.clear();
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) {
            m_strCommandLine += ' ';
        }
        m_strCommandLine += args[i];
    }
}

std::string CZentrovaApp::ParseCommandLine(const std::string& cmd) {
    const size_t ion = FindOption(cmd, 'i');
    const size_t user = FindOption(cmd, 'u');
    const size_t file = FindOption(cmd, 'f');
    if (ion != std::string::npos) {
        m_strIonArg = OptionValue(cmd, ion);
    }
    if (user != std::string::npos) {
        const std::string name = OptionValue(cmd, user);
        // The name becomes a folder under the users' directory; one that
        // could leave it (or names nothing) is refused and the application
        // profile is used.
        const auto path = PrivateSettingsPath(m_locations.usersDir, name);
        if (path) {
            m_strUserName = name;
            m_strIniPath = *path;
        } else {
            m_strUserName.clear();
            m_strIniPath.clear();
            m_strRefusedUserName = name;
        }
    }
    if (file != std::string::npos) {
        return OptionValue(cmd, file);
    }
    if (ion == std::string::npos && user == std::string::npos) {
        return cmd;
    }
    return {};
}

CSettings CZentrovaApp::Settings() const {
    return CSettings(m_pFileSystem, m_strProfilePath, m_strUserName, m_strIniPath);
}

DocumentContext CZentrovaApp::MakeDocumentContext() {
    DocumentContext context;
    context.settings = Settings();
    context.ionArg = m_strIonArg;
    context.files = m_pFileSystem;
    context.ui = m_pPlatform;
    context.platform = m_pPlatform;
    context.mainFrame = m_pMainFrame.get();
    return context;
}

bool CZentrovaApp::ForwardToFirstInstance() {
    m_strIonArg = "-1";
    const std::string name = ParseCommandLine(m_strCommandLine);
    std::string text = name;
    if (m_strIonArg != "-1") {
        text += " -i" + m_strIonArg;
    }
    m_pInstance->Forward(name.size(), text);
    m_bForwarded = true;
    return false;
}

bool CZentrovaApp::InitInstance() {
    // 1. A running instance takes the command line; this one ends.
    if (m_pInstance && m_pInstance->FindFirstInstance()) {
        return ForwardToFirstInstance();
    }

    // 2. The profile, the dialog colours and the recent-file list.
    m_strProfileName = "zentrova.ini";
    m_strProfilePath = m_locations.profilePath;
    // The application profile's folder is made when missing (~/.config need
    // not exist on a new account), or no setting would ever be kept. Users'
    // private folders are not made: naming one is the user's choice.
    if (m_pFileSystem) {
        m_pFileSystem->EnsureDirectory(paths::Directory(m_strProfilePath));
    }
    if (m_pPlatform) {
        m_pPlatform->SetDialogBkColor(RGB(192, 192, 192), RGB(0, 0, 0));
    }
    LoadStdProfileSettings();

    // 3. The templates: the chromatogram window for every open, the ion
    // window only when a view asks for one.
    auto makeDocument = [this]() -> std::unique_ptr<CDocument> {
        return std::make_unique<CKelvorinDoc>(MakeDocumentContext());
    };
    auto makeFrame = []() -> std::unique_ptr<CMDIChildWnd> {
        return std::make_unique<CTitleChildWnd>();
    };
    auto gcTemplate = std::make_unique<CMultiDocTemplate>(
        IDR_GCTYPE, makeDocument, makeFrame,
        [this]() -> std::unique_ptr<CView> { return std::make_unique<CKelvorinView>(Settings()); });
    m_pGcTemplate = gcTemplate.get();
    AddDocTemplate(std::move(gcTemplate));
    m_pGcMsTemplate = std::make_unique<CMultiDocTemplate>(
        IDR_GCMSTYPE, makeDocument, makeFrame,
        [this]() -> std::unique_ptr<CView> { return std::make_unique<CMSIonView>(Settings()); });
    m_pGcMsTemplate->m_pApp = this;

    // 4. The main frame.
    m_pMainFrame = std::make_unique<CMainFrame>();
    m_pMainWnd = m_pMainFrame.get();
    if (!m_pMainFrame->LoadFrame(IDR_MAINFRAME, this)) {
        m_pMainWnd = nullptr;
        m_pMainFrame.reset();
        return false;
    }

    // 5. Dropped files; later starts hand their command lines to this one.
    m_pMainFrame->m_pWindow->DragAcceptFiles(true);
    if (m_pInstance) {
        m_pInstance->Listen([this](size_t fileLength, const std::string& text) {
            if (m_pMainFrame) {
                m_pMainFrame->SendMessage(WM_OPEN_FORWARDED, fileLength,
                                          reinterpret_cast<LPARAM>(&text));
            }
        });
    }

    // 6. The file named on the command line.
    const std::string name = ParseCommandLine(m_strCommandLine);
    if (!m_strRefusedUserName.empty() && m_pPlatform) {
        m_pPlatform->MessageBox("The user name \"" + m_strRefusedUserName +
                                    "\" cannot name a settings folder, so the common settings "
                                    "are used.",
                                kAppName, MB_ICONEXCLAMATION);
    }
    if (!name.empty()) {
        OpenDocumentFile(name);
    }

    // 7. Shown normal, whatever the start asked for.
    m_pMainFrame->m_pWindow->ShowNormal();

    // 8. Every run starts with label font size 12.
    Settings().WriteInt("Peak Label", "Font", 12);

    // 9. Chromatograms print across the page.
    if (m_pPlatform) {
        m_pPlatform->SetPrinterLandscape();
    }
    return true;
}

int CZentrovaApp::ExitInstance() {
    m_pGcMsTemplate.reset();
    return CWinApp::ExitInstance();
}

CDocument* CZentrovaApp::OpenDocumentFile(const std::string& path) {
    CDocument* doc = CWinApp::OpenDocumentFile(path);
    if (doc && m_traceOpen) {
        m_traceOpen("opened " + doc->GetPathName() + " ion-text " + m_strIonArg);
    }
    return doc;
}

void CZentrovaApp::OnAppAbout() {
    CDialog about(kAboutDialog);
    about.DoModal(m_pPlatform);
}

bool CZentrovaApp::OnCmdMsg(UINT nID, CCmdUI* pCmdUI) {
    return DispatchCommand(this, kCommands, nID, pCmdUI) || CWinApp::OnCmdMsg(nID, pCmdUI);
}
