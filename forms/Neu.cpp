#include "Neu.h"

// Placeholder until the new-list dialog is built.
TFNeu::TFNeu(QWidget* owner) : QDialog(owner) {}
void TFNeu::btgetfilenameClick() {}
void TFNeu::Button1Click() {}
