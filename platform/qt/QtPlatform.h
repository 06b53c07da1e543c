// The platform on the desktop: message boxes, the wait cursor, the common
// dialogs (open, save, colour, print, page set-up), dialogs built from the
// templates of resources/, the clipboard, printing and print preview, the
// user guide, and the main window.
#pragma once

#include <QColor>
#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

#include "platform/Framework.h"

class QPrinter;
class QWidget;
class QtDialog;
class QtMainWindow;

class QtPlatform : public QObject, public IPlatform {
    Q_OBJECT
public:
    QtPlatform();
    ~QtPlatform() override;

    // IUserInterface
    int MessageBox(const std::string& text, const std::string& caption, UINT type) override;
    void BeginWaitCursor() override;
    void EndWaitCursor() override;
    void BeginProgress(const std::string& what) override;
    bool ReportProgress(double fraction) override;
    void EndProgress(bool cancelled) override;

    // How long work runs before its progress bar shows, and how often it
    // lets the windows paint (milliseconds).
    static constexpr int kProgressDelay = 300;
    static constexpr int kProgressPump = 50;
    static constexpr const char* kCancelledMessage = "Cancelled";

    // IPlatform
    std::optional<std::string> GetOpenFileName() override;
    void SetOpenDirectory(const std::string& directory) override;
    std::optional<std::string> GetSaveFileName(const std::string& filter,
                                               const std::string& defaultExt) override;
    std::optional<COLORREF> ChooseColor(COLORREF initial) override;
    int DoModal(CDialog& dialog) override;
    bool CreateModeless(CDialog& dialog) override;
    CDialog* FindModelessDialog(const std::string& caption) override;
    bool SetClipboard(const Bytes* metafile, const std::string* text) override;
    bool SetClipboardPicture(const ClipboardPicture& picture) override;
    void PrintView(CView& view, bool bPreview) override;
    bool ShowPrintDialog(CPrintInfo& info) override;
    bool PrintDocument(const std::string& docName, const PageDrawer& drawPage) override;
    // Prints on printer as PrintDocument does after its dialog; false when
    // the printer cannot be painted on.
    static bool PrintDocumentPages(QPrinter& printer, const std::string& docName,
                                   const PageDrawer& drawPage);
    void PrintSetup() override;
    IMainWindow* CreateMainWindow(CMDIFrameWnd& frame, UINT nIDResource) override;
    void DestroyMainWindow(IMainWindow* window) override;
    void SetDialogBkColor(COLORREF background, COLORREF text) override;
    void SetPrinterLandscape() override;
    void ShowHelp() override;

    QtMainWindow* MainWindow() const { return m_mainWindow.get(); }
    QPrinter& Printer();
    // Closes every window of the platform (the main window with its child
    // frames, the modeless dialogs); the program's end calls it before the
    // application object goes.
    void DestroyAll();
    // Draws a view's printout on printer: OnBeginPrinting, then for each
    // page OnPrepareDC and OnPrint, then OnEndPrinting.
    static void PrintPages(CView& view, CPrintInfo& info, QPrinter& printer);
    // The old framework's filter text ("Name |*.ext| All Files (*.*) |*.*||")
    // as Qt name filters: the description as given, the patterns for Qt
    // ("*.*" matches every file, also one without a dot).
    static QStringList NameFilters(const std::string& filter);
    // Where the user guide is (empty when it cannot be found).
    static QString UserGuidePath();

protected:
    // While long work runs: user input is held back from the windows (the
    // work's document is half-built), and Esc asks the work to stop.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* DialogParent() const;
    void ApplyDialogColours(QWidget* widget) const;

    std::unique_ptr<QtMainWindow> m_mainWindow;
    std::unique_ptr<QPrinter> m_printer;
    std::vector<QPointer<QtDialog>> m_modeless;
    QPointer<QWidget> m_guide;
    bool m_hasDialogColours = false;
    QColor m_dialogBackground;
    QColor m_dialogText;
    int m_waitDepth = 0;
    int m_progressDepth = 0;
    bool m_cancelRequested = false;
    QString m_progressWhat;
    QElapsedTimer m_progressClock;
    qint64 m_lastPump = 0;
    QString m_lastDirectory;
};
