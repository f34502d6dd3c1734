#include "clicklabel.h"
