#include "Import.h"

// Placeholder until the import dialog is built.
TFimport::TFimport(QWidget* owner) : QDialog(owner) {}
void TFimport::SpeedButton1Click() {}
void TFimport::Button1Click() {}
