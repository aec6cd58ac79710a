#pragma once
// Names the cases of a parameterised test after their `name` field, so that
// test lists read ".../DragThresholdScalesWithDensity/Dpi240" instead of an
// index or the case's bytes:
//
//   struct DpiCase {
//       const char* name;
//       float dpi;
//       friend void PrintTo(const DpiCase& c, std::ostream* os) { *os << c.name; }
//   };
//   INSTANTIATE_TEST_SUITE_P(Densities, InputEventAdapterTest,
//                            ::testing::Values(DpiCase{"Dpi240", 240}), CaseName());
#include <gtest/gtest.h>

#include <string>

struct CaseName {
    template <class Param>
    std::string operator()(const ::testing::TestParamInfo<Param>& info) const {
        return info.param.name;
    }
};
