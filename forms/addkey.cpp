#include "addkey.h"
