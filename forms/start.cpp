#include "start.h"

// Placeholder until the start-program dialog is built.
TFStart::TFStart(QWidget* owner, const QString&, int) : QDialog(owner) {}
void TFStart::Button1Click() {}
