#include "KeyTableModel.h"
