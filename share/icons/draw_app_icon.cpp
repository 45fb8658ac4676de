// One-off drawing of the program icon: writes the scalable SVG and the PNG
// sizes of the hicolor theme from one list of shapes, so they always agree.
// Not part of the build; run again only to change the icon:
//   g++ -std=c++20 -fPIC draw_app_icon.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/draw_app_icon
//   QT_QPA_PLATFORM=offscreen /tmp/draw_app_icon <share/icons folder>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <vector>

namespace {

const QString kName = QStringLiteral("de.keyhoards.keyhoards");
constexpr int kGrid = 64;   // the drawing's own units

struct Shape {
    enum Kind { Rect, Circle } kind;
    double x, y, w, h, r;   // Rect: corner, size, corner radius; Circle: centre in x, y and radius r
    const char* color;
};

// A golden key on a blue tile; the bow's hole shows the tile.
const std::vector<Shape> kShapes = {
    {Shape::Rect, 4, 4, 56, 56, 11, "#2b5f9e"},
    {Shape::Circle, 21, 32, 0, 0, 13, "#f2c230"},
    {Shape::Circle, 21, 32, 0, 0, 5.5, "#2b5f9e"},
    {Shape::Rect, 31, 28, 26, 8, 1.5, "#f2c230"},
    {Shape::Rect, 45, 35, 5, 10, 1, "#f2c230"},
    {Shape::Rect, 52, 35, 5, 7, 1, "#f2c230"},
};

QString svgText()
{
    QString out = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                 "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%1\" viewBox=\"0 0 %1 %1\">\n")
                      .arg(kGrid);
    for (const Shape& s : kShapes) {
        if (s.kind == Shape::Rect)
            out += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" fill=\"%6\"/>\n")
                       .arg(s.x).arg(s.y).arg(s.w).arg(s.h).arg(s.r).arg(QLatin1String(s.color));
        else
            out += QStringLiteral("  <circle cx=\"%1\" cy=\"%2\" r=\"%3\" fill=\"%4\"/>\n")
                       .arg(s.x).arg(s.y).arg(s.r).arg(QLatin1String(s.color));
    }
    return out + QStringLiteral("</svg>\n");
}

QImage png(int size)
{
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(double(size) / kGrid, double(size) / kGrid);
    p.setPen(Qt::NoPen);
    for (const Shape& s : kShapes) {
        p.setBrush(QColor(QLatin1String(s.color)));
        if (s.kind == Shape::Rect)
            p.drawRoundedRect(QRectF(s.x, s.y, s.w, s.h), s.r, s.r);
        else
            p.drawEllipse(QPointF(s.x, s.y), s.r, s.r);
    }
    return img;
}

} // namespace

int main(int argc, char* argv[])
{
    QGuiApplication app(argc, argv);
    if (argc != 2)
        return 2;
    const QDir root(QString::fromLocal8Bit(argv[1]));
    root.mkpath(QStringLiteral("hicolor/scalable/apps"));
    QFile svg(root.filePath(QStringLiteral("hicolor/scalable/apps/%1.svg").arg(kName)));
    if (!svg.open(QIODevice::WriteOnly))
        return 1;
    svg.write(svgText().toUtf8());
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(size);
        root.mkpath(folder);
        if (!png(size).save(root.filePath(folder + QStringLiteral("/%1.png").arg(kName))))
            return 1;
    }
    return 0;
}
