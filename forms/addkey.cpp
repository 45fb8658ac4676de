#include "addkey.h"

// Placeholder until the entry dialog is built.
TFadd::TFadd(QWidget* owner) : QDialog(owner) {}
void TFadd::selectGroup(int) {}
int TFadd::groupNumber() const { return 0; }
void TFadd::Button1Click() {}
void TFadd::ed3Exit() {}
void TFadd::ed1Exit() {}
void TFadd::btstartClick() {}
