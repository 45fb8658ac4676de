#include "Ausgabe.h"
