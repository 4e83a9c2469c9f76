#pragma once
// Table cases of the media unit tests carry a `name`: it is what a failure
// prints for the case and the name of the case's test.
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace kelvo::test {

template <class Case>
    requires requires(const Case& c) { c.name; }
std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.name;
}

struct ByName {
    template <class Case>
    std::string operator()(const ::testing::TestParamInfo<Case>& info) const
    {
        return info.param.name;
    }
};

}  // namespace kelvo::test
