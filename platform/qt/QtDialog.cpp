/*
 * Builds a Qt window from a dialog template and lets a CDialog work its controls by their ids. The
 * constructor makes the widgets once and fills the tables by id that the item, list and check
 * methods later look up; an id without a fitting widget is passed over, or reads as empty, 0 or
 * -1. What the user does goes the other way: Qt's signals call the CDialog for as long as m_dialog
 * is set. EndDialog closes the window, and a modeless one cuts its link to the CDialog as it is
 * destroyed.
 */
#include "platform/qt/QtDialog.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cmath>

#include "platform/qt/QtIcons.h"

namespace {

QString FromStd(const std::string& s) {
    return QString::fromStdString(s);
}

// A static text's '&' marks its mnemonic and "&&" stands for one '&'; a
// label without a partner control shows neither.
QString StaticText(const std::string& text) {
    QString out;
    const QString s = FromStd(text);
    for (qsizetype i = 0; i < s.size(); ++i) {
        // The character after a '&' is copied unread, so "&Name" gives "Name" and "A && B" gives
        // "A & B". A '&' at the very end has nothing to mark and is kept.
        if (s[i] == QLatin1Char('&') && i + 1 < s.size()) {
            ++i;
        }
        out += s[i];
    }
    return out;
}

// List lines with tab characters are shown in columns at the list box's
// default tab stops (every 32 dialog units).
class TabbedItemDelegate : public QStyledItemDelegate {
public:
    TabbedItemDelegate(double tabPixels, QObject* parent)
        : QStyledItemDelegate(parent), m_tab(tabPixels) {}

    // The style draws the line without its text, which gives the background, selection and focus
    // frame; the text is then painted over it part by part. The item itself keeps its tab
    // characters.
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        QStyle* style = opt.widget ? opt.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);
        painter->save();
        painter->setPen(opt.palette.color(
            opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        const QFontMetricsF fm(opt.font);
        double x = opt.rect.left() + 2;
        // Centres the font's ascent and descent in the line: with a height of 20, an ascent of 11
        // and a descent of 3 the baseline is 14 below the top, which leaves 3 pixels above and
        // below.
        const double baseline =
            opt.rect.top() + (opt.rect.height() + fm.ascent() - fm.descent()) / 2;
        const QStringList parts = text.split(QLatin1Char('\t'));
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0) {
                const double origin = opt.rect.left() + 2;
                // A tab goes to the next stop strictly to the right. With stops every 48 pixels, a
                // text that ends at 50 continues at 96, and so does one that ends at exactly 48.
                x = origin + (std::floor((x - origin) / m_tab) + 1) * m_tab;
            }
            painter->drawText(QPointF(x, baseline), parts[i]);
            x += fm.horizontalAdvance(parts[i]);
        }
        painter->restore();
    }

private:
    double m_tab;
};

} // namespace

// A face that is not installed leaves the application's own family in place, and a size of zero or
// less becomes 8 points. Build measures the dialog unit with this font, so the layout grows and
// shrinks with it.
QFont QtDialog::TemplateFont(const DialogTemplate& tmpl) {
    QFont font = QApplication::font();
    const QString face = FromStd(tmpl.fontFace);
    if (QFontDatabase::hasFamily(face)) {
        font.setFamily(face);
    }
    font.setPointSize(tmpl.fontSize > 0 ? tmpl.fontSize : 8);
    return font;
}

QSizeF QtDialog::DialogUnit(const QFont& font) {
    // The old system's base units: the average width of the 52 letters and
    // the height of the font; a dialog unit is a quarter of the first
    // across and an eighth of the second down.
    const QFontMetricsF fm(font);
    // The width of the 52 letters over 26 is twice their average; rounding that up and halving it
    // gives the average in half pixels. Letters 325 pixels wide give 12.5, then 13, then 6.5, so a
    // unit is 1.625 pixels across.
    const double average = std::ceil(fm.horizontalAdvance(QStringLiteral(
                                         "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz")) /
                                     26.0) /
                           2.0;
    return {average / 4.0, std::ceil(fm.height()) / 8.0};
}

QtDialog::QtDialog(CDialog& dialog, const DialogTemplate& tmpl, bool modeless, QWidget* parent)
    : QDialog(parent), m_dialog(&dialog), m_modeless(modeless) {
    setWindowTitle(FromStd(tmpl.caption));
    setObjectName(QStringLiteral("Dialog%1").arg(tmpl.id));
    Qt::WindowFlags flags =
        Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    // A modeless window stays above the others and is deleted by Qt once it closes, so a pointer
    // to it must not be kept past that.
    if (modeless) {
        flags |= Qt::WindowStaysOnTopHint;
        setAttribute(Qt::WA_DeleteOnClose);
    }
    setWindowFlags(flags);
    Build(tmpl);
}

QtDialog::~QtDialog() {
    if (m_modeless && m_dialog) {
        // The dialog learns that its window is gone; it may delete itself,
        // so it is not touched afterwards.
        CDialog* dialog = m_dialog;
        // Both links are cut before OnDestroy runs, so that nothing called from there reaches a
        // window already being destroyed.
        m_dialog = nullptr;
        dialog->m_pWindow = nullptr;
        dialog->OnDestroy();
    }
}

void QtDialog::Build(const DialogTemplate& tmpl) {
    const QFont font = TemplateFont(tmpl);
    setFont(font);
    const QSizeF unit = DialogUnit(font);
    auto toPixels = [&](const CRect& r) {
        // The edges are rounded, not the width, so controls that share an edge in the template
        // share it in pixels. At 1.625 pixels a unit, left 7 and right 57 become 11 and 93, and a
        // neighbour that starts at 57 starts at 93 too.
        const int left = static_cast<int>(std::lround(r.left * unit.width()));
        const int top = static_cast<int>(std::lround(r.top * unit.height()));
        const int right = static_cast<int>(std::lround(r.right * unit.width()));
        const int bottom = static_cast<int>(std::lround(r.bottom * unit.height()));
        return QRect(left, top, right - left, bottom - top);
    };
    const QSize client(static_cast<int>(std::lround(tmpl.size.cx * unit.width())),
                       static_cast<int>(std::lround(tmpl.size.cy * unit.height())));
    if (tmpl.resizable) {
        // Set before the controls are made, because the loop below records anchors only for a
        // resizable dialog. resizeEvent measures growth from m_templateSize.
        m_resizable = true;
        m_templateSize = client;
        resize(client);
        // Smaller than the template the controls would overlap.
        setMinimumSize(client);
        setSizeGripEnabled(true);
    } else {
        setFixedSize(client);
    }

    // The group that the next radio button joins. The first radio button opens one, and so does
    // each one marked as a group start; other controls in between do not end it.
    QButtonGroup* radioGroup = nullptr;
    std::vector<QGroupBox*> groupBoxes;
    for (const DialogControl& c : tmpl.controls) {
        QWidget* w = nullptr;
        QRect geometry = toPixels(c.rect);
        switch (c.kind) {
        case DialogControl::Static: {
            auto* label = new QLabel(StaticText(c.text), this);
            label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            // A text taller than one line wraps at word ends, as before; a
            // one-line text keeps its line and may run past its box.
            const double lineHeight = QFontMetricsF(font).height();
            if (geometry.height() > 1.6 * lineHeight) {
                label->setWordWrap(true);
            } else {
                geometry.setWidth(std::max(geometry.width(), label->sizeHint().width()));
            }
            w = label;
            break;
        }
        case DialogControl::Edit: {
            auto* edit = new QLineEdit(FromStd(c.text), this);
            w = edit;
            break;
        }
        case DialogControl::PushButton:
        case DialogControl::DefPushButton: {
            auto* button = new QPushButton(FromStd(c.text), this);
            // Qt would otherwise let Enter press whichever button has the focus, instead of the
            // template's default button.
            button->setAutoDefault(false);
            button->setDefault(c.kind == DialogControl::DefPushButton);
            // Copied, because the handler runs long after the loop's reference to the control is
            // gone.
            const int id = c.id;
            connect(button, &QPushButton::clicked, this, [this, id] { Pressed(id); });
            w = button;
            break;
        }
        case DialogControl::ListBox: {
            auto* list = new QListWidget(this);
            list->setSelectionMode(c.multipleSelection ? QAbstractItemView::ExtendedSelection
                                                       : QAbstractItemView::SingleSelection);
            list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            if (c.tabStops) {
                list->setItemDelegate(new TabbedItemDelegate(32 * unit.width(), list));
            }
            // The widget does not sort by itself; ListAddString reads this to find the place of a
            // new line.
            m_sortedLists[c.id] = c.sorted;
            const int id = c.id;
            // Qt also sends this when code changes the selection, so ListSetSel can lead to
            // OnListNotify before it returns.
            connect(list, &QListWidget::itemSelectionChanged, this, [this, id] {
                if (m_dialog) {
                    m_dialog->OnListNotify(id, LBN_SELCHANGE);
                }
            });
            connect(list, &QListWidget::itemDoubleClicked, this, [this, id] {
                if (m_dialog) {
                    m_dialog->OnListNotify(id, LBN_DBLCLK);
                }
            });
            w = list;
            break;
        }
        case DialogControl::RadioButton: {
            auto* radio = new QRadioButton(FromStd(c.text), this);
            // Qt would otherwise treat all radio buttons of the dialog as one exclusive set; the
            // button groups keep the template's sets apart.
            radio->setAutoExclusive(false);
            if (c.group || !radioGroup) {
                radioGroup = new QButtonGroup(this);
                radioGroup->setExclusive(true);
            }
            radioGroup->addButton(radio);
            m_groupOf[c.id] = radioGroup;
            const int id = c.id;
            // Sent for a click but not for setChecked, so SetCheck does not come back as a
            // command.
            connect(radio, &QRadioButton::clicked, this, [this, id] {
                if (m_dialog) {
                    m_dialog->OnCommand(id);
                }
            });
            w = radio;
            break;
        }
        case DialogControl::CheckBox: {
            auto* box = new QCheckBox(FromStd(c.text), this);
            const int id = c.id;
            connect(box, &QCheckBox::clicked, this, [this, id] {
                if (m_dialog) {
                    m_dialog->OnCommand(id);
                }
            });
            w = box;
            break;
        }
        case DialogControl::GroupBox: {
            auto* box = new QGroupBox(StaticText(c.text), this);
            groupBoxes.push_back(box);
            w = box;
            break;
        }
        case DialogControl::Icon: {
            auto* label = new QLabel(this);
            // The control's text holds the icon's number; text that does not start with a number
            // gives 0.
            const int number = std::atoi(c.text.c_str());
            label->setPixmap(qticons::ResourceIcon(number, 32));
            label->setObjectName(QStringLiteral("Icon%1").arg(number));
            // An icon control takes the icon's own size.
            geometry.setSize(QSize(32, 32));
            w = label;
            break;
        }
        }
        w->setGeometry(geometry);
        // The geometry kept is the final one, after the changes for one-line texts and icons. In a
        // client area 400 pixels wide, a control at left 201 follows the right edge and one at 200
        // stays. A list box grows instead of moving.
        if (m_resizable) {
            // Controls that start in the right or lower part of the window
            // stay with that edge.
            m_anchored.push_back({w, geometry, c.kind == DialogControl::ListBox,
                                  geometry.left() > client.width() / 2,
                                  geometry.top() > client.height() / 2});
        }
        w->setVisible(!c.hidden);
        w->setEnabled(!c.disabled);
        // A control with a negative id cannot be reached by id. If an id occurs twice, the later
        // control takes the entry.
        if (c.id >= 0) {
            w->setObjectName(QStringLiteral("Control%1").arg(c.id));
            m_controls[c.id] = w;
        }
    }
    // Group boxes are frames behind the controls they surround.
    for (QGroupBox* box : groupBoxes) {
        box->lower();
    }
}

void QtDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    if (!m_resizable) {
        return;
    }
    // Positions are worked out from the template's geometry each time, so repeated resizing adds
    // up no error. From 400 by 300 to 460 by 340, a list of 200 by 100 becomes 260 by 140 and a
    // button anchored right moves from 320 to 380.
    const int dw = std::max(0, width() - m_templateSize.width());
    const int dh = std::max(0, height() - m_templateSize.height());
    for (const Anchored& a : m_anchored) {
        QRect r = a.geometry;
        if (a.grows) {
            r.setSize(r.size() + QSize(dw, dh));
        } else {
            r.translate(a.followsX ? dw : 0, a.followsY ? dh : 0);
        }
        a.widget->setGeometry(r);
    }
}

QWidget* QtDialog::Control(int id) const {
    auto it = m_controls.find(id);
    return it == m_controls.end() ? nullptr : it->second;
}

QListWidget* QtDialog::List(int id) const {
    // A missing id and a control of another type both give nullptr, so callers need one test only.
    return qobject_cast<QListWidget*>(Control(id));
}

QAbstractButton* QtDialog::Button(int id) const {
    return qobject_cast<QAbstractButton*>(Control(id));
}

void QtDialog::Pressed(int id) {
    if (!m_dialog) {
        return;
    }
    // No button closes the window here; OK and Cancel are put to the dialog, which may refuse.
    if (id == IDOK) {
        m_dialog->OnOK();
    } else if (id == IDCANCEL) {
        m_dialog->OnCancel();
    } else {
        m_dialog->OnCommand(id);
    }
}

void QtDialog::reject() {
    // Esc and the window's close button are Cancel.
    if (m_dialog && !m_ended) {
        m_dialog->OnCancel();
    }
}

void QtDialog::EndDialog(int result) {
    if (m_ended) {
        return;
    }
    // Set before the window is hidden, so that a close arriving meanwhile does not call OnCancel
    // again. The first result counts; a modeless window drops it.
    m_ended = true;
    if (m_modeless) {
        hide();
        // The call can come from one of this window's own button handlers, so the window has to
        // live until that has returned.
        deleteLater();
    } else {
        done(result);
    }
}

std::string QtDialog::GetItemText(int id) const {
    QWidget* w = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        return edit->text().toStdString();
    }
    // A label gives its text as shown, with the mnemonic marks already taken out; a button gives
    // its text with them.
    if (auto* label = qobject_cast<QLabel*>(w)) {
        return label->text().toStdString();
    }
    if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        return button->text().toStdString();
    }
    if (auto* box = qobject_cast<QGroupBox*>(w)) {
        return box->title().toStdString();
    }
    return {};
}

void QtDialog::SetItemText(int id, const std::string& text) {
    QWidget* w = Control(id);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        edit->setText(FromStd(text));
    } else if (auto* label = qobject_cast<QLabel*>(w)) {
        // Only the text changes: the label keeps the box and the wrapping that Build gave it.
        label->setText(StaticText(text));
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(FromStd(text));
    } else if (auto* box = qobject_cast<QGroupBox*>(w)) {
        box->setTitle(StaticText(text));
    }
}

void QtDialog::EnableItem(int id, bool enable) {
    if (QWidget* w = Control(id)) {
        w->setEnabled(enable);
    }
}

void QtDialog::ListResetContent(int id) {
    if (QListWidget* list = List(id)) {
        list->clear();
    }
}

int QtDialog::ListAddString(int id, const std::string& text) {
    QListWidget* list = List(id);
    if (!list) {
        return -1;
    }
    const QString line = FromStd(text);
    int row = list->count();
    if (m_sortedLists[id]) {
        // A sorted list box compares without regard to case and puts a new
        // line after its equals.
        row = 0;
        // With "alpha", "Beta" and "beta" in the list, "BETA" passes all three and goes to row 3.
        while (row < list->count() &&
               QString::compare(list->item(row)->text(), line, Qt::CaseInsensitive) <= 0) {
            ++row;
        }
    }
    list->insertItem(row, line);
    // In a sorted list a later insertion can move this line down, so the row holds only until the
    // list changes.
    return row;
}

void QtDialog::ListDeleteString(int id, int index) {
    if (QListWidget* list = List(id); list && index >= 0 && index < list->count()) {
        // takeItem hands the item over to the caller, so it has to be deleted here.
        delete list->takeItem(index);
    }
}

int QtDialog::ListGetCount(int id) const {
    QListWidget* list = List(id);
    return list ? list->count() : 0;
}

std::string QtDialog::ListGetText(int id, int index) const {
    QListWidget* list = List(id);
    if (!list || index < 0 || index >= list->count()) {
        return {};
    }
    return list->item(index)->text().toStdString();
}

std::vector<int> QtDialog::ListGetSelItems(int id) const {
    std::vector<int> rows;
    if (QListWidget* list = List(id)) {
        for (int row = 0; row < list->count(); ++row) {
            if (list->item(row)->isSelected()) {
                rows.push_back(row);
            }
        }
    }
    return rows;
}

void QtDialog::ListSetSel(int id, int index, bool select) {
    QListWidget* list = List(id);
    if (!list) {
        return;
    }
    if (index < 0) {
        // -1 stands for every line.
        for (int row = 0; row < list->count(); ++row) {
            list->item(row)->setSelected(select);
        }
    } else if (index < list->count()) {
        // Moves the current row along with the selection, so that ListGetCaretIndex names the
        // selected line. In a list with multiple selection the current row stays where it was.
        if (select && list->selectionMode() == QAbstractItemView::SingleSelection) {
            list->setCurrentRow(index);
        }
        list->item(index)->setSelected(select);
    }
}

int QtDialog::ListGetCaretIndex(int id) const {
    QListWidget* list = List(id);
    // Also -1 when the list has no current row. The current row need not be a selected one.
    return list ? list->currentRow() : -1;
}

int QtDialog::GetCheck(int id) const {
    QAbstractButton* button = Button(id);
    return button && button->isChecked() ? 1 : 0;
}

void QtDialog::SetCheck(int id, int check) {
    QAbstractButton* button = Button(id);
    if (!button) {
        return;
    }
    // Lets a push button hold a check as well; radio buttons and check boxes can already.
    button->setCheckable(true);
    auto it = m_groupOf.find(id);
    if (check == 0 && it != m_groupOf.end()) {
        // An exclusive group keeps its checked button; a radio group may
        // also have none checked, as the data exchange sets it.
        it->second->setExclusive(false);
        button->setChecked(false);
        // Without this the next click in the group could leave two buttons checked.
        it->second->setExclusive(true);
        return;
    }
    // Checking a radio button takes this path, and its exclusive group unchecks the one checked
    // before.
    button->setChecked(check != 0);
}

void QtDialog::SetFocus(int id) {
    QWidget* w = Control(id);
    if (!w) {
        return;
    }
    w->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // The whole text is selected, so that typing replaces it.
        edit->selectAll();
    }
}
