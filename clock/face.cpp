#include "face.h"
