// A dialog built from a template of resources/: each control at its place
// in dialog units (converted to pixels by the dialog font, as the old system
// did), its buttons routed to the dialog's OnOK, OnCancel and OnCommand, Esc
// and the window's close button to OnCancel. It gives the CDialog its
// controls through IDialogWindow.
#pragma once

#include <QDialog>
#include <QFont>
#include <map>

#include "platform/Dialog.h"
#include "resources/Resources.h"

class QAbstractButton;
class QButtonGroup;
class QListWidget;

class QtDialog : public QDialog, public IDialogWindow {
    Q_OBJECT
public:
    // A modeless dialog has no parent, stays on top and destroys itself
    // when it ends.
    QtDialog(CDialog& dialog, const DialogTemplate& tmpl, bool modeless, QWidget* parent);
    ~QtDialog() override;

    // Pixels per dialog unit across and down for a font.
    static QSizeF DialogUnit(const QFont& font);
    // The font the template's controls are laid out in.
    static QFont TemplateFont(const DialogTemplate& tmpl);
    QWidget* Control(int id) const;
    // The dialog of a window that has not ended yet, else null.
    CDialog* Dialog() const { return m_ended ? nullptr : m_dialog; }

    // IDialogWindow
    std::string GetItemText(int id) const override;
    void SetItemText(int id, const std::string& text) override;
    void EnableItem(int id, bool enable) override;
    void ListResetContent(int id) override;
    int ListAddString(int id, const std::string& text) override;
    void ListDeleteString(int id, int index) override;
    int ListGetCount(int id) const override;
    std::string ListGetText(int id, int index) const override;
    std::vector<int> ListGetSelItems(int id) const override;
    void ListSetSel(int id, int index, bool select) override;
    int ListGetCaretIndex(int id) const override;
    int GetCheck(int id) const override;
    void SetCheck(int id, int check) override;
    void EndDialog(int result) override;
    void SetFocus(int id) override;

public slots:
    void reject() override;

protected:
    // A resizable dialog keeps its controls where the user expects them: a
    // list box grows with the window, the controls below it move down with
    // the bottom edge and those on the right with the right edge.
    void resizeEvent(QResizeEvent* event) override;

private:
    void Build(const DialogTemplate& tmpl);
    void Pressed(int id);
    QListWidget* List(int id) const;
    QAbstractButton* Button(int id) const;

    CDialog* m_dialog;
    bool m_modeless;
    bool m_ended = false;
    std::map<int, QWidget*> m_controls;
    std::map<int, bool> m_sortedLists;
    std::map<int, QButtonGroup*> m_groupOf; // radio button id -> its group
    // A resizable dialog's controls at the template's own size.
    struct Anchored {
        QWidget* widget;
        QRect geometry;
        bool grows;    // a list box
        bool followsX; // starts in the right part of the window
        bool followsY; // starts in the lower part of the window
    };
    bool m_resizable = false;
    QSize m_templateSize;
    std::vector<Anchored> m_anchored;
};
