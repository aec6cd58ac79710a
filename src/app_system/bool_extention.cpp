#include "app_system/bool_extention.h"

int BoolExtention::ToInt(bool self) {
    return self ? 0 : 1;
}
