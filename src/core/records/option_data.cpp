#include "core/records/option_data.h"

namespace template_ {

void OptionData::Init() {
    isMuteBgm = false;
    isMuteSe = false;
}

}  // namespace template_
