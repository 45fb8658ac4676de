// Program start of rowstamp: one window, no arguments, no title of its own.
#include "main.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    TForm1 Form1;
    Form1.show();
    return app.exec();
}
