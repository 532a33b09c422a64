#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

namespace murlo::test
{

/** Points DISPLAY at the virtual display ctest handed this test process, if it handed one.

    scripts/test.sh starts a display for every test that runs at once and lets ctest share them
    out as the "displays" resource ("id:<display number>,slots:1"): windows of tests running side
    by side then never take the keyboard focus from one another (an open menu closes when its
    process loses the focus). Must run before anything connects to the X server.
*/
inline void useAssignedDisplay()
{
    const auto* assigned = std::getenv ("CTEST_RESOURCE_GROUP_0_DISPLAYS");

    if (assigned == nullptr || std::strncmp (assigned, "id:", 3) != 0)
        return;

    const std::string number (assigned + 3, std::strcspn (assigned + 3, ",;"));
    setenv ("DISPLAY", (":" + number).c_str(), 1);
}

} // namespace murlo::test
