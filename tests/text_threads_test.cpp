// Texts and the small-block storage shared between threads. Built into the
// sanitizer builds, where ThreadSanitizer sees a missing order between
// holders and AddressSanitizer a block used after its list was freed; in a
// plain build they check the counts and contents.
#include <gtest/gtest.h>
#include <pthread.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "format_grouped/format_grouped.h"
#include "runtime/text.h"

namespace {

using rt::Text;

constexpr int kThreads = 4;

TEST(TextThreads, CopiesOfOneTextOnSeveralThreadsKeepItWhole) {
  const Text shared = Text::FromUnits(u"-2,147,483,647");
  std::vector<std::thread> threads;
  threads.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&shared] {
      for (int i = 0; i < 10000; ++i) {
        // The copies are what is tested: each one counts a reference.
        Text copy = shared;   // NOLINT(performance-unnecessary-copy-initialization)
        Text another = copy;  // NOLINT(performance-unnecessary-copy-initialization)
        EXPECT_EQ(another.View(), u"-2,147,483,647");
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(shared.RefCount(), 1);
  EXPECT_EQ(shared.View(), u"-2,147,483,647");
}

TEST(TextThreads, TextsMadeHereAndReleasedByThreadsThatEndWhileKeepingThem) {
  for (int round = 0; round < 20; ++round) {
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
      std::vector<Text> texts;
      texts.reserve(20);
      for (int i = 0; i < 20; ++i) texts.push_back(Text::FromUnits(u"123,456"));
      // Each thread keeps the blocks it frees, and ends holding some.
      threads.emplace_back([moved = std::move(texts)]() mutable {
        moved.resize(5);
        EXPECT_GT(rt::testing::KeptSmallBlockCount(), 0u);
      });
    }
    for (std::thread& thread : threads) thread.join();
  }
}

// Thread B reads its copy and drops it; thread A then converts into its own
// variable, which is the sole holder again and is overwritten where it
// stands. B's read must happen before A's writes.
TEST(TextThreads, ConvertingInPlaceAfterAnotherThreadDroppedItsCopy) {
  for (int round = 0; round < 200; ++round) {
    Text text;
    format_grouped::FormatGrouped(-1234567, text);  // "-1,234,567"
    Text copy = text;
    std::atomic<bool> dropped{false};
    std::u16string seen;
    std::thread reader([&copy, &dropped, &seen] {
      seen = copy.View();
      copy.Release();
      dropped.store(true, std::memory_order_relaxed);
    });
    // Polled without ordering: only the count may order B's read before the
    // writes below.
    while (!dropped.load(std::memory_order_relaxed)) std::this_thread::yield();
    format_grouped::FormatGrouped(-7654321, text);  // same length: reused as it is
    format_grouped::FormatGrouped(42, text);        // a shorter length: renewed in place
    reader.join();
    EXPECT_EQ(seen, u"-1,234,567");
    EXPECT_EQ(text.View(), u"42");
  }
}

// A text held by a thread-specific value whose key was made after the
// storage's own: its destructor runs after the storage emptied the thread's
// list at the thread's end.
pthread_key_t LateKey() {
  static const pthread_key_t key = [] {
    // The storage's key exists once any thread has kept a block.
    Text::FromUnits(u"1").Release();
    pthread_key_t made{};
    EXPECT_EQ(pthread_key_create(&made, [](void* text) { delete static_cast<Text*>(text); }), 0);
    return made;
  }();
  return key;
}

TEST(TextThreads, ReleasedByALaterThreadSpecificDestructor) {
  const pthread_key_t key = LateKey();
  for (int round = 0; round < 20; ++round) {
    std::thread([key] {
      // The thread keeps blocks, so that its list exists at its end.
      Text::FromUnits(u"1,000").Release();
      Text::FromUnits(u"2,000").Release();
      ASSERT_EQ(pthread_setspecific(key, new Text(Text::FromUnits(u"3,000"))), 0);
    }).join();
  }
}

}  // namespace
