#include "Neu.h"
