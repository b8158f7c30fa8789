/*
 * Tests that InstanceLock can be taken again by the thread that holds it, with one unlock for each
 * lock, and that a Guard waiting 30 ms fails to own it while another thread holds it, then owns it
 * once released.
 */
#include "platform/InstanceLock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

TEST(InstanceLock, IsRecursiveOnTheOwningThread) {
  InstanceLock lock;
  ASSERT_TRUE(lock.valid());
  ASSERT_TRUE(lock.lock());
  EXPECT_TRUE(lock.lock(0));
  lock.unlock();
  lock.unlock();
}

TEST(InstanceLock, WaitIsBoundedWhileAnotherThreadHoldsIt) {
  InstanceLock lock;
  std::atomic<bool> held{false}, release{false};
  std::thread owner([&] {
    lock.lock();
    held = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    lock.unlock();
  });
  while (!held) std::this_thread::yield();
  {
    InstanceLock::Guard g(lock, 30);
    EXPECT_FALSE(g.owns());
  }
  release = true;
  owner.join();
  InstanceLock::Guard g(lock, 30);
  EXPECT_TRUE(g.owns());
}
