#pragma once

#include <gtest/gtest.h>

#include "tools/testhost/ClapHostSession.h"
#include "tools/testhost/ClapModule.h"

#include <memory>

namespace murlo::test
{

/** How long a test waits for an editor's panel to show in the host window: a bound, not a goal.
    A sanitizer build on a busy machine takes several seconds for what is otherwise instant. */
constexpr double panelWaitSeconds = 30.0;

/** The built Murlo.clap, opened once per test process the way a DAW opens it. */
inline testhost::ClapModule& murloModule()
{
    static testhost::ClapModule module;
    static const bool opened = []
    {
        std::string error;
        const auto ok = module.open (MURLO_CLAP_PATH, error);
        EXPECT_TRUE (ok) << error;
        return ok;
    }();
    EXPECT_TRUE (opened);
    return module;
}

/** A new instance of the instrument inside our test host. */
inline std::unique_ptr<testhost::ClapHostSession> createMurlo (testhost::HostFeatures features = {})
{
    auto session = std::make_unique<testhost::ClapHostSession> (features);
    std::string error;
    EXPECT_TRUE (session->create (*murloModule().factory(), "com.Korvex.Murlo", error)) << error;
    return session;
}

} // namespace murlo::test
