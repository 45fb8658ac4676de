// One-off drawing of the nine 16x16 toolbar pictures of keyhoards (icons.qrc).
// Not part of the build; run again only to change a picture:
//   g++ -std=c++20 -fPIC draw_icons.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw_icons
//   QT_QPA_PLATFORM=offscreen /tmp/draw_icons <folder>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <functional>

namespace {

const QColor kInk(40, 40, 48);
const QColor kPaper(255, 255, 255);
const QColor kPaperShade(226, 232, 240);
const QColor kBlue(38, 110, 200);
const QColor kGreen(34, 150, 60);
const QColor kFolder(232, 184, 64);
const QColor kFolderDark(176, 128, 24);

void save(const QString& folder, const QString& name, const std::function<void(QPainter&)>& draw)
{
    QImage img(16, 16, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    draw(p);
    p.end();
    img.save(folder + QLatin1Char('/') + name);
}

// A page with a folded top-right corner; x, y its top left.
void page(QPainter& p, int x, int y, int w, int h, const QColor& fill)
{
    QPolygon poly;
    poly << QPoint(x, y) << QPoint(x + w - 4, y) << QPoint(x + w, y + 4) << QPoint(x + w, y + h)
         << QPoint(x, y + h);
    p.setPen(kInk);
    p.setBrush(fill);
    p.drawPolygon(poly);
    p.drawLine(x + w - 4, y, x + w - 4, y + 4);
    p.drawLine(x + w - 4, y + 4, x + w, y + 4);
}

void lines(QPainter& p, int x, int y, int w, int count)
{
    p.setPen(QColor(120, 130, 150));
    for (int i = 0; i < count; ++i)
        p.drawLine(x, y + 2 * i, x + w, y + 2 * i);
}

void plus(QPainter& p, int cx, int cy, const QColor& c)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(cx - 4, cy - 1 - 1, 9, 5);
    p.drawRect(cx - 2, cy - 4, 5, 9);
    p.setBrush(c);
    p.drawRect(cx - 3, cy - 1, 7, 3);
    p.drawRect(cx - 1, cy - 3, 3, 7);
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");

    // 0: copy to the clipboard, two overlapping pages.
    save(folder, "copy.png", [](QPainter& p) {
        page(p, 1, 1, 9, 11, kPaperShade);
        lines(p, 3, 5, 4, 3);
        page(p, 5, 4, 9, 11, kPaper);
        lines(p, 7, 9, 5, 3);
    });
    // 1: add a record, a page with a green plus.
    save(folder, "add.png", [](QPainter& p) {
        page(p, 2, 1, 10, 13, kPaper);
        lines(p, 4, 5, 5, 4);
        plus(p, 11, 11, kGreen);
    });
    // 2: sort, "A" over "Z" beside a downward arrow.
    save(folder, "sort.png", [](QPainter& p) {
        p.setPen(kBlue);
        p.drawLine(2, 1, 2, 7);   // A
        p.drawLine(5, 1, 5, 7);
        p.drawLine(3, 0, 4, 0);
        p.drawLine(3, 4, 4, 4);
        p.drawLine(1, 9, 6, 9);   // Z
        p.drawLine(6, 10, 1, 15);
        p.drawLine(1, 15, 6, 15);
        p.setPen(kInk);
        p.drawLine(11, 1, 11, 14);   // arrow
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        QPolygon head;
        head << QPoint(8, 11) << QPoint(14, 11) << QPoint(11, 15);
        p.drawPolygon(head);
    });
    // 3: output window, a small window with a row of key boxes.
    save(folder, "window.png", [](QPainter& p) {
        p.setPen(kInk);
        p.setBrush(kPaper);
        p.drawRect(0, 2, 15, 11);
        p.setBrush(kBlue);
        p.drawRect(0, 2, 15, 3);
        p.setPen(QColor(90, 100, 120));
        p.setBrush(Qt::NoBrush);
        for (int i = 0; i < 3; ++i)
            p.drawRect(2 + 4 * i, 8, 3, 3);
    });
    // 4: edit, a pencil across a page.
    save(folder, "edit.png", [](QPainter& p) {
        page(p, 1, 1, 10, 13, kPaper);
        lines(p, 3, 5, 5, 3);
        p.setRenderHint(QPainter::Antialiasing, true);
        QPainterPath body;
        body.moveTo(6.5, 14.5);
        body.lineTo(7.5, 11.0);
        body.lineTo(13.5, 5.0);
        body.lineTo(15.5, 7.0);
        body.lineTo(9.5, 13.0);
        body.closeSubpath();
        p.setPen(QPen(kInk, 1));
        p.setBrush(QColor(240, 170, 40));
        p.drawPath(body);
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        QPolygonF tip;
        tip << QPointF(6.0, 15.0) << QPointF(7.2, 12.0) << QPointF(9.0, 13.8);
        p.drawPolygon(tip);
    });
    // 5: import, an arrow into a tray.
    save(folder, "import.png", [](QPainter& p) {
        p.setPen(kInk);
        p.setBrush(kPaperShade);
        p.drawRect(1, 10, 13, 5);
        p.setBrush(kPaper);
        p.drawRect(3, 10, 9, 2);
        p.setPen(Qt::NoPen);
        p.setBrush(kGreen);
        p.drawRect(6, 0, 4, 7);
        QPolygon head;
        head << QPoint(3, 6) << QPoint(13, 6) << QPoint(8, 11);
        p.drawPolygon(head);
    });
    // 6: open, a yellow folder.
    save(folder, "open.png", [](QPainter& p) {
        p.setPen(kFolderDark);
        p.setBrush(kFolder.darker(110));
        QPolygon back;
        back << QPoint(0, 3) << QPoint(5, 3) << QPoint(6, 4) << QPoint(13, 4) << QPoint(13, 13)
             << QPoint(0, 13);
        p.drawPolygon(back);
        p.setBrush(kFolder);
        QPolygon front;
        front << QPoint(2, 7) << QPoint(15, 7) << QPoint(13, 13) << QPoint(0, 13);
        p.drawPolygon(front);
    });
    // 7: new list, a blank page with a star.
    save(folder, "new.png", [](QPainter& p) {
        page(p, 2, 1, 11, 14, kPaper);
        p.setPen(QColor(230, 170, 0));
        p.drawLine(7, 6, 7, 12);
        p.drawLine(4, 9, 10, 9);
        p.drawLine(5, 7, 9, 11);
        p.drawLine(9, 7, 5, 11);
    });
    // 8: type, a key cap over a text box with a cursor: the key goes in as keystrokes.
    save(folder, "type.png", [](QPainter& p) {
        p.setPen(kInk);
        p.setBrush(kPaper);
        p.drawRect(0, 9, 15, 6);
        p.setPen(kBlue);
        p.drawLine(2, 11, 2, 13);
        p.drawLine(4, 12, 6, 12);
        p.drawLine(8, 12, 10, 12);
        p.setPen(kInk);
        p.setBrush(kPaperShade);
        p.drawRoundedRect(4, 0, 8, 7, 1, 1);
        p.setBrush(kPaper);
        p.drawRect(5, 1, 6, 4);
        p.setPen(kInk);
        p.drawLine(7, 2, 9, 2);
        p.drawLine(8, 2, 8, 4);
    });
    return 0;
}
