/*
 * Runs a document's load without a window. Create or OnDisk settles the settings and file system,
 * Open builds a document wired to the session's recorders and runs the open sequence, and
 * LoadStatus turns the outcome into error lines and an exit status. Message boxes and main-frame
 * messages are kept in the session rather than acted on, and they add up over several Open calls.
 * ReadPendingIons has work to do only after Open.
 */
#include "tools/cli/DocumentSession.h"

#include <algorithm>

#include "tools/cli/Subcommand.h"
#include "views/ion/IonSelection.h"

std::unique_ptr<DocumentSession> DocumentSession::Create(IFileSystem& files,
                                                         const SettingsLocations& where,
                                                         const SessionOptions& options,
                                                         std::string* error) {
    std::string iniPath;
    if (!options.userName.empty()) {
        auto path = PrivateSettingsPath(where.usersDir, options.userName);
        if (!path) {
            if (error) {
                *error = "the user name \"" + options.userName +
                         "\" cannot name a settings file (it is blank or holds '/', '\\', "
                         "\"..\" or a control character)";
            }
            return nullptr;
        }
        iniPath = *path;
    }
    CSettings settings(&files, where.profilePath, options.userName, iniPath);
    return std::unique_ptr<DocumentSession>(new DocumentSession(files, settings, options));
}

std::unique_ptr<DocumentSession> DocumentSession::OnDisk(const SessionOptions& options,
                                                         std::string* error) {
    auto disk = std::make_unique<DiskFileSystem>();
    auto session = Create(*disk, DefaultSettingsLocations(), options, error);
    if (session) {
        // The session already refers to *disk; moving the pointer passes on ownership but leaves
        // the object at its address, so that reference stays good.
        session->m_ownedFiles = std::move(disk);
    }
    return session;
}

DocumentSession::DocumentSession(IFileSystem& files, CSettings settings, SessionOptions options)
    : m_files(files), m_settings(std::move(settings)), m_options(std::move(options)) {}

LRESULT DocumentSession::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    m_sent.push_back({message, wParam, lParam});
    return 0;
}

BOOL DocumentSession::Open(const std::string& path) {
    DocumentContext context;
    context.settings = m_settings;
    context.ionArg = m_options.ionArg;
    context.textChannel = m_options.textChannel;
    context.files = &m_files;
    context.ui = &m_ui;
    context.platform = nullptr; // no screen: nothing here runs a dialog
    context.mainFrame = this;
    // The context holds plain pointers to the session's own parts, so the document must not
    // outlive the session.
    m_doc = std::make_unique<CKelvorinDoc>(context);
    m_doc->SetPathName(path);
    m_path = path;
    CWaitCursor wait(&m_ui); // as the view does around its first load
    m_result = m_doc->OpenDataFile();
    return m_result;
}

std::string DocumentSession::ReadPendingIons() {
    // The leading :: is needed, since the member function of the same name would otherwise hide
    // the free function.
    return m_doc ? ::ReadPendingIons(*m_doc, &m_ui) : std::string();
}

// A file that did not load, or loaded with an error or a warning (read only
// in part, damaged): its messages go to the standard error too, one line
// each (its paragraphs read as sentences), and the status tells a script.
int LoadStatus(const DocumentSession& session, const std::string& command, std::ostream& err) {
    const bool failed = session.LoadFailed();
    int status = failed ? kExitNotLoaded : kExitOk;
    for (const ShownMessage& m : session.Messages()) {
        const UINT icon = m.type & MB_ICONMASK;
        // After a failed load every message is reported, whatever its icon; after a successful one
        // only errors and warnings are, and each of them turns the status into kExitNotLoaded.
        if (!failed && icon != MB_ICONSTOP && icon != MB_ICONEXCLAMATION) {
            continue;
        }
        std::string text = m.text;
        // Paragraph breaks go first, then single line ends: "A\n\nB\nC" becomes "A. B C". The loop
        // ends because the replacement holds no line end.
        for (size_t at; (at = text.find("\n\n")) != std::string::npos;) {
            text.replace(at, 2, ". ");
        }
        std::replace(text.begin(), text.end(), '\n', ' ');
        err << "zentrova-cli " << command << ": " << session.Path() << ": " << text << "\n";
        status = kExitNotLoaded;
    }
    return status;
}
