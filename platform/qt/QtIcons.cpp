/*
 * Draws the program's pictures with QPainter instead of loading image files. Each picture function
 * paints in grid units, 16 by 16 for toolbar buttons and 32 by 32 for the numbered icons, and
 * Render scales the painter so that one drawing serves every pixel size. ToolbarIcon finds its
 * picture through ToolbarPainter, ResourceIcon picks one by number, and ApplicationIcon is built
 * from ResourceIcon. The painter is the only state the functions share: pen and brush stay as the
 * last helper left them, so a picture must set both again before it draws something different.
 * Pixmaps need a running QGuiApplication.
 */
#include "platform/qt/QtIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <functional>

#include "platform/Messages.h"

namespace {

using Painter = std::function<void(QPainter&)>;

const QColor kInk(32, 32, 32);
const QColor kTrace(0, 0, 0);
// Also colours the mark above the first peak in ApplicationPicture, so a change here shows in two
// icons.
const QColor kLabel(200, 0, 0);
// Also fills the marked cell of TabletIcon.
const QColor kBaseline(200, 0, 200);
const QColor kRetTime(0, 150, 0);
const QColor kSampleName(0, 0, 220);

// A chromatogram peak on the 16 x 16 grid: a flat start, a rise to the apex
// at (cx, top) and a flat end, standing on y = base.
QPainterPath Peak(double x0, double x1, double cx, double top, double base) {
    // Y grows downwards, so top is the smaller number. The control points lie level with the foot
    // and the apex, which makes the curve leave the base flat and the two halves join without a
    // corner. They sit at most 1.5 units from cx, so x0 and x1 should lie further out than that.
    QPainterPath path;
    path.moveTo(x0, base);
    path.cubicTo(cx - 1.5, base, cx - 1.2, top, cx, top);
    path.cubicTo(cx + 1.2, top, cx + 1.5, base, x1, base);
    return path;
}

void DrawTraceLine(QPainter& p, const QPainterPath& path, const QColor& c = kTrace) {
    // drawPath fills with the current brush, even under an open path. Without this, the white left
    // by Page would fill the area under the peak.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(c, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(path);
}

void Page(QPainter& p, const QRectF& r) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    // Callers pass edges on half units so that the one-unit pen fills whole grid cells: an edge at
    // 1.5 covers 1 to 2, which is exactly 2 pixels at size 32.
    p.drawRect(r);
}

void Letter(QPainter& p, const QRectF& box, const QString& text, double pixelSize, const QColor& c,
            bool bold = true) {
    QFont f(QStringLiteral("DejaVu Sans"));
    // The size is in grid units and grows with the painter's scale: 8 becomes 24 pixels in a 48
    // pixel icon. A fraction is cut off, as Qt takes whole numbers here.
    f.setPixelSize(static_cast<int>(pixelSize));
    f.setBold(bold);
    p.setFont(f);
    p.setPen(c);
    p.drawText(box, Qt::AlignCenter, text);
}

void Triangle(QPainter& p, QPointF a, QPointF b, QPointF c, const QColor& fill) {
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    const QPointF pts[] = {a, b, c};
    p.drawPolygon(pts, 3);
}

void OpenIcon(QPainter& p) {
    p.setPen(QPen(QColor(120, 90, 0), 1));
    p.setBrush(QColor(235, 190, 60));
    QPainterPath back;
    back.moveTo(1.5, 3.5);
    back.lineTo(6, 3.5);
    back.lineTo(7.5, 5);
    back.lineTo(13.5, 5);
    back.lineTo(13.5, 13.5);
    back.lineTo(1.5, 13.5);
    back.closeSubpath();
    p.drawPath(back);
    // The front flap is painted second so that it covers the lower part of the back.
    p.setBrush(QColor(250, 215, 100));
    QPainterPath front;
    front.moveTo(1.5, 13.5);
    front.lineTo(4, 7.5);
    front.lineTo(15.5, 7.5);
    front.lineTo(13.5, 13.5);
    front.closeSubpath();
    p.drawPath(front);
}

void PrintIcon(QPainter& p) {
    Page(p, QRectF(4.5, 1.5, 7, 5));
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(190, 190, 190));
    p.drawRoundedRect(QRectF(1.5, 6.5, 13, 6), 1, 1);
    // Drawn after the printer's body, which ends at 12.5, so that the sheet from 10.5 to 14.5
    // appears to come out of it.
    Page(p, QRectF(4.5, 10.5, 7, 4));
    p.setPen(QColor(0, 150, 0));
    p.drawPoint(QPointF(12.5, 8.5));
}

void CopyIcon(QPainter& p) {
    Page(p, QRectF(1.5, 1.5, 8, 10));
    Page(p, QRectF(6.5, 4.5, 8, 10));
    DrawTraceLine(p, Peak(7.5, 13.5, 10.5, 7, 13));
}

void ListIonsIcon(QPainter& p) {
    Page(p, QRectF(1.5, 1.5, 13, 13));
    for (int row = 0; row < 4; ++row) {
        const double y = 4 + row * 3;
        p.setPen(Qt::NoPen);
        p.setBrush(row == 1 ? QColor(0, 80, 200) : kInk);
        p.drawRect(QRectF(3.5, y - 1, 2, 2));
        p.setPen(QPen(row == 1 ? QColor(0, 80, 200) : QColor(110, 110, 110), 1));
        p.drawLine(QPointF(7, y), QPointF(12.5, y));
    }
}

void FontIcon(QPainter& p, bool larger) {
    // The larger form has a bigger letter and a triangle whose tip, at y = 3, points up; the
    // smaller form has its tip at y = 13, pointing down.
    Letter(p, QRectF(0, larger ? 1 : 4, 11, larger ? 14 : 10), QStringLiteral("A"), larger ? 13 : 8,
           kInk);
    if (larger) {
        Triangle(p, {12, 7}, {15.5, 7}, {13.75, 3}, QColor(0, 130, 0));
    } else {
        Triangle(p, {12, 9}, {15.5, 9}, {13.75, 13}, QColor(180, 0, 0));
    }
}

void PeakLabelsIcon(QPainter& p) {
    DrawTraceLine(p, Peak(1, 15, 8, 7, 14));
    // A label rising above the apex, as the labels of the plot do.
    p.save();
    // Move first, then turn: after the turn, x runs up the picture and y runs to the right. The
    // box below, x from -1 to 5 and y from -4 to 3, therefore lands at 4.5 to 11.5 across and 0.5
    // to 6.5 down, just above the apex at 7.
    p.translate(8.5, 5.5);
    p.rotate(-90);
    Letter(p, QRectF(-1, -4, 6, 7), QStringLiteral("ab"), 6, kLabel, false);
    p.restore();
}

void BaseLineIcon(QPainter& p) {
    DrawTraceLine(p, Peak(1, 15, 8, 2.5, 11));
    p.setPen(QPen(kBaseline, 1.2));
    p.drawLine(QPointF(3.5, 11), QPointF(3.5, 13.5));
    p.drawLine(QPointF(3.5, 13.5), QPointF(12.5, 13.5));
    p.drawLine(QPointF(12.5, 13.5), QPointF(12.5, 11));
}

void RetentionTimeIcon(QPainter& p) {
    DrawTraceLine(p, Peak(1, 15, 6, 6, 14));
    p.save();
    p.translate(6.5, 4.5);
    p.rotate(-90);
    Letter(p, QRectF(-1, -4, 6, 7), QStringLiteral("12"), 6, kRetTime, false);
    // Back to upright coordinates, which the lines below rely on.
    p.restore();
    p.setPen(QPen(kRetTime, 1));
    p.drawLine(QPointF(12, 3), QPointF(12, 6));
    p.drawLine(QPointF(10.5, 3), QPointF(13.5, 3));
}

void SolventExclusionIcon(QPainter& p) {
    // A solvent peak running off the top, the peaks after it scaled up.
    QPainterPath path;
    path.moveTo(1, 14);
    path.lineTo(2.5, 14);
    path.lineTo(3.5, 1);
    // A new subpath, so the rising and falling sides stay unconnected at the top edge. The falling
    // side ends at (5.5, 14), where the next peak starts, so the trace looks continuous from
    // there.
    path.moveTo(4.5, 1);
    path.lineTo(5.5, 14);
    path.addPath(Peak(5.5, 10.5, 8, 5, 14));
    path.addPath(Peak(10.5, 15, 12.5, 7, 14));
    DrawTraceLine(p, path);
    p.setPen(QPen(QColor(0, 90, 200), 1, Qt::DotLine));
    p.drawLine(QPointF(6, 4.5), QPointF(15, 4.5));
}

void ScaleIcon(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.drawLine(QPointF(3.5, 1.5), QPointF(3.5, 12.5));
    p.drawLine(QPointF(3.5, 12.5), QPointF(14.5, 12.5));
    for (int i = 0; i < 3; ++i) {
        const double x = 6.5 + i * 3.5;
        p.drawLine(QPointF(x, 12.5), QPointF(x, 14.5));
        const double y = 9 - i * 3.5;
        p.drawLine(QPointF(1.5, y), QPointF(3.5, y));
    }
}

void SampleNameIcon(QPainter& p) {
    Letter(p, QRectF(0, 0, 16, 7), QStringLiteral("Sa"), 7, kSampleName);
    p.setPen(QPen(kInk, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 7.5, 13, 7));
    DrawTraceLine(p, Peak(2, 14, 8, 9, 14));
}

void SampleInfoIcon(QPainter& p) {
    p.setPen(QPen(kInk, 1));
    p.setBrush(QColor(230, 230, 230));
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setBrush(QColor(0, 0, 140));
    p.drawRect(QRectF(1.5, 1.5, 13, 3));
    Letter(p, QRectF(1, 4, 14, 11), QStringLiteral("i"), 10, QColor(0, 0, 160));
}

void TabletIcon(QPainter& p) {
    Page(p, QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(QColor(120, 120, 120), 1));
    for (double y : {5.5, 8.5, 11.5}) {
        p.drawLine(QPointF(1.5, y), QPointF(14.5, y));
    }
    p.drawLine(QPointF(6.5, 1.5), QPointF(6.5, 14.5));
    p.drawLine(QPointF(10.5, 1.5), QPointF(10.5, 14.5));
    p.setPen(Qt::NoPen);
    // The cell is filled after the grid lines and starts at 2, just inside the page's outline,
    // which covers 1 to 2.
    p.setBrush(kBaseline);
    p.drawRect(QRectF(2, 2, 4.5, 3.5));
}

Painter ToolbarPainter(UINT id) {
    switch (id) {
    case ID_FILE_OPEN:
        return OpenIcon;
    case ID_FILE_PRINT:
        return PrintIcon;
    case ID_EDIT_COPY:
        return CopyIcon;
    case ID_VIEW_LIST_IONS:
        return ListIonsIcon;
    case ID_FONT_LARGER:
        // FontIcon takes a second argument, so a lambda fixes it to fit the Painter signature.
        return [](QPainter& p) { FontIcon(p, true); };
    case ID_FONT_SMALLER:
        return [](QPainter& p) { FontIcon(p, false); };
    case ID_VIEW_PEAK_LABELS:
        return PeakLabelsIcon;
    case ID_VIEW_BASE_LINE:
        return BaseLineIcon;
    case ID_VIEW_RETENTION_TIME:
        return RetentionTimeIcon;
    case ID_VIEW_APPLY_SOLVENT_EXCLUSION:
        return SolventExclusionIcon;
    case ID_VIEW_SCALE:
        return ScaleIcon;
    case ID_VIEW_SAMPLE_NAME:
        return SampleNameIcon;
    case ID_VIEW_SAMPLE_INFO_BOX:
        return SampleInfoIcon;
    case ID_VIEW_INTEGRATION_TABLET:
        return TabletIcon;
    default:
        // Gives an empty function, which ToolbarIcon tests for; calling it would throw.
        return nullptr;
    }
}

// Renders a picture drawn on a grid of grid x grid units at size pixels.
QPixmap Render(const Painter& paint, int grid, int size) {
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined, so the background must be cleared before painting.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    // The division is done in doubles: 24 pixels on a grid of 16 give 1.5, where whole numbers
    // would give 1 and leave part of the pixmap empty.
    p.scale(static_cast<double>(size) / grid, static_cast<double>(size) / grid);
    paint(p);
    return pixmap;
}

// Icon 2: a chromatogram window.
void ApplicationPicture(QPainter& p) {
    p.setPen(QPen(QColor(20, 20, 60), 1.5));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(2, 3, 28, 26));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 40, 140));
    // The outline's pen is 1.5 wide and reaches 0.75 inwards, so the bar runs from 2 + 0.75 = 2.75
    // to 30 - 0.75 = 29.25 and leaves the outline visible.
    p.drawRect(QRectF(2.75, 3.75, 26.5, 4.5));
    QPainterPath trace;
    trace.moveTo(5, 26);
    trace.lineTo(8, 26);
    trace.addPath(Peak(8, 14, 11, 11, 26));
    trace.addPath(Peak(14, 21, 17.5, 17, 26));
    trace.addPath(Peak(21, 27, 24, 21, 26));
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Qt::black, 1.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(trace);
    p.setPen(QPen(kLabel, 1));
    p.drawLine(QPointF(11, 10), QPointF(11, 7.5 + 2));
}

// Icon 112: a sample vial with its septum cap.
void VialPicture(QPainter& p) {
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(QColor(215, 235, 250));
    p.drawRoundedRect(QRectF(10, 9, 12, 20), 2, 2);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 180, 230));
    p.drawRoundedRect(QRectF(11, 18, 10, 10), 1.5, 1.5);
    // The liquid was drawn without a pen; the cap and the piece on top of it need their outline
    // again.
    p.setPen(QPen(QColor(60, 60, 60), 1.2));
    p.setBrush(QColor(40, 90, 170));
    p.drawRect(QRectF(9, 4, 14, 5));
    p.setBrush(QColor(230, 60, 60));
    p.drawRect(QRectF(13, 2, 6, 2));
}

} // namespace

namespace qticons {

QIcon ToolbarIcon(UINT commandId) {
    const Painter paint = ToolbarPainter(commandId);
    if (!paint) {
        return {};
    }
    QIcon icon;
    // Each size is drawn afresh rather than stretched. QIcon does not enlarge a pixmap, so the
    // list has to reach the largest size wanted.
    for (int size : {16, 24, 32, 48}) {
        icon.addPixmap(Render(paint, 16, size));
    }
    return icon;
}

QPixmap ResourceIcon(int number, int size) {
    switch (number) {
    case 2:
        return Render(ApplicationPicture, 32, size);
    case 112:
        return Render(VialPicture, 32, size);
    default:
        return {};
    }
}

QIcon ApplicationIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64}) {
        icon.addPixmap(ResourceIcon(2, size));
    }
    return icon;
}

} // namespace qticons
