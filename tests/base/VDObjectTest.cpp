/*
 * Pins down the reference counting, copying and name-based Cast of VDObject. A new object starts
 * with a count of 1 that belongs to its creator; AddRef and Release return the new count, and the
 * Release that reaches 0 deletes the object. Tracked reports that deletion through a counter of
 * the test, while Plain shows what a subclass inherits when it overrides nothing.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "VDObject.h"

namespace
{

// Counts destructions so that tests can see exactly when an object dies.
class Tracked : public VDObject
{
public:
    explicit Tracked(int* destroyed) : destroyed(destroyed) {}
    ~Tracked() override { ++*destroyed; }

private:
    // Belongs to the test and must outlive the object. It needs no atomic type, as the concurrent
    // test reads it only after joining both threads.
    int* destroyed;
};

// Overrides neither Cast nor ClassName: answers only for its bases' names.
class Plain : public VDObject
{
};

} // namespace

TEST(VDObjectTest, CopyTakesTheNameButStartsItsOwnCount)
{
    VDObject original;
    original.SetName("first");
    original.AddRef();
    original.AddRef();
    ASSERT_EQ(original.GetRefCount(), 3);

    VDObject copy(original);
    EXPECT_EQ(copy.GetRefCount(), 1);
    EXPECT_TRUE(copy.GetName() == "first");

    VDObject other;
    other.SetName("second");
    other.AddRef();
    other = original;
    EXPECT_TRUE(other.GetName() == "first");
    EXPECT_EQ(other.GetRefCount(), 2);
    EXPECT_EQ(original.GetRefCount(), 3);

    // These objects live on the stack, so a Release down to 0 would delete memory that was never
    // allocated with new. The extra references are dropped just until each count is 1 again.
    original.Release();
    original.Release();
    other.Release();
}

TEST(VDObjectTest, ReleaseDeletesAtZeroOnly)
{
    int destroyed = 0;
    Tracked* object = new Tracked(&destroyed);
    EXPECT_EQ(object->AddRef(), 2);
    EXPECT_EQ(object->Release(), 1);
    EXPECT_EQ(destroyed, 0);
    EXPECT_EQ(object->Release(), 0);
    EXPECT_EQ(destroyed, 1);
}

TEST(VDObjectTest, ConcurrentReleasesDeleteExactlyOnce)
{
    for (int round = 0; round < 50; ++round)
    {
        int destroyed = 0;
        const int perThread = 2000;
        Tracked* object = new Tracked(&destroyed);
        // Starts at 1 because the new object already counts 1: with 3999 more the count is 4000,
        // exactly the 2 * 2000 releases of the two threads.
        for (int i = 1; i < 2 * perThread; ++i)
            object->AddRef();
        std::atomic<int> zeros{0};
        auto releaser = [&]
        {
            for (int i = 0; i < perThread; ++i)
            {
                if (object->Release() == 0)
                    ++zeros;
            }
        };
        std::thread a(releaser);
        std::thread b(releaser);
        a.join();
        b.join();
        ASSERT_EQ(destroyed, 1);
        ASSERT_EQ(zeros.load(), 1);
    }
}

TEST(VDObjectTest, CastAnswersExactClassNamesOfItselfAndItsBases)
{
    VDObject object;
    Plain plain;
    struct Case
    {
        const char* name;
        bool answers;
    };
    const Case cases[] = {
        {"VDObject", true},  {"VDCastBase", true},    {"vdobject", false},
        {"VDOBJECT", false}, {"VDObjec", false},      {"VDObjectX", false},
        {"", false},         {"VDCommObject", false}, {"VDCastBase ", false},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(object.Cast(c.name) == &object, c.answers) << c.name;
        EXPECT_EQ(object.Cast(c.name) == nullptr, !c.answers) << c.name;
        EXPECT_EQ(plain.Cast(c.name) != nullptr, c.answers) << c.name;
    }
    EXPECT_EQ(object.Cast(nullptr), nullptr);
    EXPECT_STREQ(object.ClassName(), "VDObject");
    EXPECT_STREQ(plain.ClassName(), "VDObject");
    VDCastBase root;
    EXPECT_STREQ(root.ClassName(), "VDCastBase");
    EXPECT_EQ(root.Cast("VDCastBase"), &root);
    EXPECT_EQ(root.Cast("VDObject"), nullptr);
}
