#pragma once
// Loading the option record and applying it to the sound service, the same
// way wherever it happens (routing, mini-game scenes, option screen): load;
// when no record exists yet, create one with both sounds on; then mute the
// music and effect pools as recorded, sounds already playing included.
#include "core/records/option_data.h"

void LoadAndApplySoundOptions(template_::OptionData& optionData);
