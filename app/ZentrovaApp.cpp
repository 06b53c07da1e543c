#include "app/ZentrovaApp.h"

#include <algorithm>
#include <cctype>

#include "app/MainFrame.h"
#include "app/TitleChildWnd.h"
#include "document/KelvorinDoc.h"
#include "platform/Dialog.h"
#include "views/chromatogram/IntegrationTabletDlg.h"
#include "views/chromatogram/KelvorinView.h"
#include "views/ion/MSIonView.h"
#include "views/massscan/MassScanView.h"

namespace {

constexpr UINT kAboutDialog = 100;

// Where the arguments of a line start when nothing else is known: at the
// start of the line and after every blank.
std::vector<size_t> StartsAfterBlanks(const std::string& cmd) {
    std::vector<size_t> starts{0};
    for (size_t i = 0; i < cmd.size(); ++i) {
        if (cmd[i] == ' ') {
            starts.push_back(i + 1);
        }
    }
    return starts;
}

bool IsArgumentStart(const std::vector<size_t>& starts, size_t pos) {
    return std::binary_search(starts.begin(), starts.end(), pos);
}

// The position of the first option "-x" (else "-X") that starts an
// argument, or npos.
size_t FindOption(const std::string& cmd, const std::vector<size_t>& starts, char letter) {
    const char cases[] = {letter,
                          static_cast<char>(std::toupper(static_cast<unsigned char>(letter)))};
    for (char c : cases) {
        const std::string option = {'-', c};
        for (size_t pos = cmd.find(option); pos != std::string::npos;
             pos = cmd.find(option, pos + 1)) {
            if (IsArgumentStart(starts, pos)) {
                return pos;
            }
        }
    }
    return std::string::npos;
}

// The text after the two option characters up to the blank before the next
// argument that starts with "-", or the end.
std::string OptionValue(const std::string& cmd, const std::vector<size_t>& starts, size_t pos) {
    const size_t start = pos + 2;
    for (size_t s : starts) {
        if (s > start && s < cmd.size() && cmd[s] == '-' && cmd[s - 1] == ' ') {
            return cmd.substr(start, s - 1 - start);
        }
    }
    return cmd.substr(std::min(start, cmd.size()));
}

// The channel number of a "-c" value: its leading digits, 1 when there are
// none (or they make no channel).
int ChannelNumber(const std::string& value) {
    int n = 0;
    for (size_t i = 0; i < value.size() && i < 4 && value[i] >= '0' && value[i] <= '9'; ++i) {
        n = n * 10 + (value[i] - '0');
    }
    return n >= 1 ? n : 1;
}

const CommandEntry<CZentrovaApp> kCommands[] = {
    {ID_APP_ABOUT, &CZentrovaApp::OnAppAbout, nullptr},
};

} // namespace

CZentrovaApp::CZentrovaApp() = default;

CZentrovaApp::~CZentrovaApp() {
    // A tablet still open outlives the application object only on the way
    // out; it must not call back into it.
    if (m_pTablet) {
        m_pTablet->Detach();
    }
}

bool CZentrovaApp::OpenIntegrationTablet() {
    m_pTablet = CIntegrationTabletDlg::Open(m_pPlatform, [this] {
        m_bTabletOpen = 0;
        m_pTablet = nullptr;
    });
    return m_pTablet != nullptr;
}

bool CZentrovaApp::InitApplication() {
    return CWinApp::InitApplication();
}

void CZentrovaApp::SetCommandLine(const std::vector<std::string>& args) {
    m_strCommandLine.clear();
    m_argumentStarts.clear();
    for (size_t i = 0; i < args.size(); ++i) {
        if (i > 0) {
            m_strCommandLine += ' ';
        }
        m_argumentStarts.push_back(m_strCommandLine.size());
        m_strCommandLine += args[i];
    }
    if (m_argumentStarts.empty()) {
        m_argumentStarts.push_back(0);
    }
}

std::string CZentrovaApp::ParseCommandLine(const std::string& cmd) {
    return ParseCommandLine(cmd, StartsAfterBlanks(cmd));
}

std::string CZentrovaApp::ParseOwnCommandLine() {
    return ParseCommandLine(m_strCommandLine, m_argumentStarts.empty()
                                                  ? StartsAfterBlanks(m_strCommandLine)
                                                  : m_argumentStarts);
}

std::string CZentrovaApp::ParseCommandLine(const std::string& cmd,
                                           const std::vector<size_t>& starts) {
    const size_t ion = FindOption(cmd, starts, 'i');
    const size_t user = FindOption(cmd, starts, 'u');
    const size_t file = FindOption(cmd, starts, 'f');
    const size_t channel = FindOption(cmd, starts, 'c');
    if (ion != std::string::npos) {
        m_strIonArg = OptionValue(cmd, starts, ion);
    }
    if (channel != std::string::npos) {
        m_nTextChannel = ChannelNumber(OptionValue(cmd, starts, channel));
    }
    if (user != std::string::npos) {
        const std::string name = OptionValue(cmd, starts, user);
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
        return OptionValue(cmd, starts, file);
    }
    if (ion == std::string::npos && user == std::string::npos && channel == std::string::npos) {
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
    context.textChannel = m_nTextChannel;
    context.files = m_pFileSystem;
    context.ui = m_pPlatform;
    context.platform = m_pPlatform;
    context.mainFrame = m_pMainFrame.get();
    return context;
}

bool CZentrovaApp::ForwardToFirstInstance() {
    m_strIonArg = "-1";
    m_nTextChannel = 1;
    const std::string name = ParseOwnCommandLine();
    std::string text = name;
    // The channel before the ion text, which runs to the end.
    if (m_nTextChannel != 1) {
        text += " -c" + std::to_string(m_nTextChannel);
    }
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
    m_pSpectrumTemplate = std::make_unique<CMultiDocTemplate>(
        IDR_SPECTRUMTYPE, makeDocument, makeFrame, [this]() -> std::unique_ptr<CView> {
            return std::make_unique<CMassSpectrumView>(Settings());
        });
    m_pSpectrumTemplate->m_pApp = this;

    // 4. The main frame.
    m_pMainFrame = std::make_unique<CMainFrame>();
    m_pMainWnd = m_pMainFrame.get();
    if (!m_pMainFrame->LoadFrame(IDR_MAINFRAME, this)) {
        m_pMainWnd = nullptr;
        m_pMainFrame.reset();
        return false;
    }

    // The main frame's Integration Tablet command makes the tablet here.
    m_pMainFrame->m_createIntegrationTablet = [this] { return OpenIntegrationTablet(); };

    // 5. Dropped files; later starts hand their command lines to this one.
    m_pMainFrame->m_pWindow->DragAcceptFiles(true);
    // Where the last run left the window (before any child takes a size from it).
    m_pMainFrame->RestorePlacement();
    if (m_pInstance) {
        m_pInstance->Listen([this](size_t fileLength, const std::string& text) {
            if (m_pMainFrame) {
                m_pMainFrame->SendMessage(WM_OPEN_FORWARDED, fileLength,
                                          reinterpret_cast<LPARAM>(&text));
            }
        });
    }

    // 6. The file named on the command line.
    const std::string name = ParseOwnCommandLine();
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

namespace {

// The data files of a data system's run folder, in name order; their
// companions (peak tables, ion maps) are read with them. Empty for anything
// else.
std::vector<std::string> RunFolderDataFiles(const IFileSystem* files, std::string folder) {
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    if (!files || !paths::IsRunFolderName(folder) || files->Exists(folder)) {
        return {};
    }
    std::vector<std::string> names = files->ListDirectory(folder);
    std::sort(names.begin(), names.end());
    std::vector<std::string> data;
    for (const std::string& name : names) {
        if (paths::IsRunDataFileName(name)) {
            data.push_back(folder + "/" + name);
        }
    }
    return data;
}

} // namespace

CDocument* CZentrovaApp::OpenDocumentFile(const std::string& path) {
    // A run folder opens every data file in it, each in its window.
    if (const std::vector<std::string> data = RunFolderDataFiles(m_pFileSystem, path);
        !data.empty()) {
        CDocument* last = nullptr;
        for (const std::string& file : data) {
            if (CDocument* doc = OpenDocumentFile(file)) {
                last = doc;
            }
        }
        return last;
    }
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
