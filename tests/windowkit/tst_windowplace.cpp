// The one rule for a window's designed outer size and place, on real windows.

#include <QDialog>
#include <QScreen>
#include <QTest>

#include "windowkit/WindowPlace.h"

// Places real windows with PlaceWindow, shows them and compares the resulting frame with
// coordinates worked out from the screen or the owner window. A table-driven test covers an outer
// size with each placement it lists; the other tests cover a missing outer size and a size larger
// than the screen. The size checks are exact, while centred positions may be off by a pixel or two
// because halving an odd length rounds.
class WindowPlaceTest final : public QObject {
    Q_OBJECT
private slots:
    void outerSizeAndPlace_data();
    void outerSizeAndPlace();
    void clientSizeKeptWithoutOuterSize();
    void resizableWindowStaysWithinItsScreen();
};

// The enums travel as int, so no metatype has to be declared for them. Corner 0 is
// Qt::TopLeftCorner and merely fills the column where the placement is not AtCorner.
void WindowPlaceTest::outerSizeAndPlace_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("corner");
    QTest::addColumn<bool>("fixed");
    QTest::newRow("screen centre") << int(Placement::ScreenCentre) << 0 << false;
    QTest::newRow("screen centre, fixed size") << int(Placement::ScreenCentre) << 0 << true;
    QTest::newRow("over the owner") << int(Placement::OverOwner) << 0 << false;
    QTest::newRow("top left corner") << int(Placement::AtCorner) << int(Qt::TopLeftCorner) << false;
    QTest::newRow("top right corner") << int(Placement::AtCorner) << int(Qt::TopRightCorner) << true;
    QTest::newRow("bottom left corner") << int(Placement::AtCorner) << int(Qt::BottomLeftCorner) << false;
    QTest::newRow("bottom right corner") << int(Placement::AtCorner) << int(Qt::BottomRightCorner) << false;
}

void WindowPlaceTest::outerSizeAndPlace()
{
    QFETCH(int, kind);
    QFETCH(int, corner);
    QFETCH(bool, fixed);
    const QSize outer(300, 200);
    const QPoint offset(20, 30);

    QWidget owner;
    owner.setGeometry(50, 60, 500, 400);
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    QDialog window(&owner);
    // The offset goes into each row, yet only the corner branch below expects it; the centred rows
    // thus also check that it does not shift them.
    const Placement place{static_cast<Placement::Kind>(kind), offset, static_cast<Qt::Corner>(corner)};
    PlaceWindow(&window, {outer, fixed, place});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QRect frame = window.frameGeometry();
    QCOMPARE(frame.size(), outer);
    QCOMPARE(window.minimumSize() == window.maximumSize(), fixed);
    const QRect screen = window.screen()->geometry();
    QPoint expected;
    switch (kind) {
    case Placement::ScreenCentre:
        // (150, 100) is half of the outer size 300 x 200.
        expected = window.screen()->availableGeometry().center() - QPoint(150, 100);
        break;
    case Placement::OverOwner:
        expected = owner.frameGeometry().center() - QPoint(150, 100);
        break;
    default:
        // Corner offsets count from the whole screen, not from the available area. With a screen
        // 1920 wide starting at 0, a right corner gives 1920 - 20 - 300 = 1600.
        expected.setX(corner == Qt::TopLeftCorner || corner == Qt::BottomLeftCorner
                          ? screen.left() + 20
                          : screen.left() + screen.width() - 20 - outer.width());
        expected.setY(corner == Qt::TopLeftCorner || corner == Qt::TopRightCorner
                          ? screen.top() + 30
                          : screen.top() + screen.height() - 30 - outer.height());
    }
    QVERIFY2((frame.topLeft() - expected).manhattanLength() <= 1,
             qPrintable(QStringLiteral("at %1,%2, expected %3,%4")
                            .arg(frame.left()).arg(frame.top()).arg(expected.x()).arg(expected.y())));
}

void WindowPlaceTest::clientSizeKeptWithoutOuterSize()
{
    QWidget window;
    window.setFixedSize(123, 45);
    // The invalid QSize() means no designed outer size, so the 123 x 45 set before the call must
    // survive.
    PlaceWindow(&window, {QSize(), true, Placement::Centred()});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.size(), QSize(123, 45));
    const QPoint centre = window.screen()->availableGeometry().center();
    QVERIFY((window.frameGeometry().center() - centre).manhattanLength() <= 2);
}

// A designed size grown for large fonts may exceed a small screen: a window the
// user can resize gets what the screen has, never less than its minimum.
void WindowPlaceTest::resizableWindowStaysWithinItsScreen()
{
    // Never shown; it only tells which screen a new window gets.
    QWidget probe;
    const QSize available = probe.screen()->availableGeometry().size();
    const QSize tooLarge = available + QSize(200, 150);

    QWidget window;
    window.setMinimumSize(100, 80);
    PlaceWindow(&window, {tooLarge, false, Placement::Centred()});
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(window.frameGeometry(), probe.screen()->availableGeometry());

    QWidget atLeastItsMinimum;
    // A minimum 50 pixels wider than the screen must win over the limit in width, while the height
    // is still cut to the screen.
    atLeastItsMinimum.setMinimumSize(available + QSize(50, 0));
    PlaceWindow(&atLeastItsMinimum, {tooLarge, false, Placement::Centred()});
    QCOMPARE(atLeastItsMinimum.width(), available.width() + 50);
    QVERIFY(atLeastItsMinimum.height() <= available.height());
}

QTEST_MAIN(WindowPlaceTest)
#include "tst_windowplace.moc"
