#pragma once
// The two sound options.
#include <boost/describe/class.hpp>

#include "core/records/file_storage_object.h"

namespace template_ {

class OptionData : public FileStorageObject<OptionData> {
  public:
    bool isMuteBgm = false;
    bool isMuteSe = false;

    OptionData() = default;

    // Both sounds on (does not save).
    void Init();
};

BOOST_DESCRIBE_STRUCT(OptionData, (), (isMuteBgm, isMuteSe))

}  // namespace template_
