// What a document takes from the application when it is constructed: the
// settings location, the "-i" ion text, and the services through which its
// readers reach files, the user and the main frame.
#pragma once

#include <string>

#include "platform/Files.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "platform/UserInterface.h"

class IPlatform;

// The main frame as the document sees it: the readers of GC/MS scan files
// ask it for an ion window (WM_OPEN_ION_WINDOW).
class IMainFrameLink {
public:
    virtual ~IMainFrameLink() = default;
    virtual LRESULT SendMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;
};

struct DocumentContext {
    CSettings settings;            // user name, private file path, profile
    std::string ionArg = "-1";     // the application's m_strIonArg
    int textChannel = 1;           // the channel of a multi-channel text export
    IFileSystem* files = nullptr;  // where data files are opened
    IUserInterface* ui = nullptr;  // message boxes and the wait cursor
    IPlatform* platform = nullptr; // dialogs (null where there is no screen)
    IMainFrameLink* mainFrame = nullptr;
};
