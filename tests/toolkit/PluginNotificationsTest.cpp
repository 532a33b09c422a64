/*
 * Checks that a new PluginNotifications store with a product code starts empty, flags nothing new,
 * names its thread "KorvexPN" and runs no thread.
 */
#include "toolkit/PluginNotifications.h"

#include <gtest/gtest.h>

namespace
{

TEST (PluginNotifications, StartsEmptyWithItsThreadIdle)
{
    orrin::PluginNotifications store ("CODE1234");

    EXPECT_EQ (store.getNumNotifications(), 0);
    EXPECT_FALSE (store.hasNewNotification());
    EXPECT_EQ (store.getThreadName(), "KorvexPN");
    EXPECT_FALSE (store.isThreadRunning());
}

} // namespace
