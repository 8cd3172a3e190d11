// A recent file looked for among a list's entries: by its path, the folder that tells it from a
// namesake and the library's own text for it; by its bare name only where that cannot be
// another file.
#include <gtest/gtest.h>

#include <initializer_list>

#include "VDStringArray.h"
#include "shell/VDwxFileFields.h"

namespace
{
// Inserting at the current count appends, so a text's position in the braces is the index a case
// expects.
VDStringArray Items(std::initializer_list<const char*> texts)
{
    VDStringArray items;
    for (const char* text : texts)
        items.InsertAt(items.GetCount(), VDString(text));
    return items;
}

// The library gave no answer. A bare name may then still match: press.icc is found for
// /a/press.icc.
file_field::ListedName Unanswered()
{
    return file_field::ListedName();
}

// The library knows the file and shows it as this text. If no entry has the text, a unique bare
// name can still match, as "Press" against the entry press.icc shows.
file_field::ListedName Listed(const char* text)
{
    file_field::ListedName listed;
    listed.answered = true;
    listed.walked = true;
    listed.text = text;
    return listed;
}

// The library answered but did not walk the file, so an entry with the same bare name must be
// taken for another file: /elsewhere/press.icc is not listed even though press.icc is there.
file_field::ListedName NotWalked()
{
    file_field::ListedName listed;
    listed.answered = true;
    return listed;
}

// Two failures are kept apart: kNotListed when no entry can be the file, kNotDistinct when equal
// entries leave the choice open.
TEST(FileFieldListedFile, FindsTheEntryOfThePathAndNoOtherFile)
{
    const struct
    {
        const char* what;
        VDStringArray items;
        const char* path;
        file_field::ListedName listed;
        // Index of the entry, or one of the two failure codes. For /b/Same.icc the entry "Same.icc
        // (/b)" gives 1. For /c/Same.icc a plain "Same.icc" beside "Same.icc (/a)" is refused,
        // because with a namesake in the list the bare name no longer proves which file is meant.
        int expected;
    } cases[] = {
        {"the folder tells twins apart", Items({"Same.icc (/a)", "Same.icc (/b)", "Other.icc"}),
         "/b/Same.icc", Unanswered(), 1},
        {"a twin of neither folder", Items({"Same.icc (/a)", "Same.icc (/b)"}), "/c/Same.icc", Unanswered(),
         file_field::kNotListed},
        {"twins: the bare name is not there", Items({"Same.icc (/a)", "Same.icc"}), "/c/Same.icc",
         Unanswered(), file_field::kNotListed},
        {"a file at the root", Items({"x.icc (/)", "x.icc (/a)"}), "/x.icc", Unanswered(), 0},
        {"the full path", Items({"Please select", "/a/b/press.icc"}), "/a/b/press.icc", Unanswered(), 1},
        {"the library's text", Items({"Test sRGB", "Press"}), "/a/press.icc", Listed("Press"), 1},
        {"the library's text for one twin", Items({"Press (/a/p.icc)", "Press (/b/p.icc)"}), "/b/p.icc",
         Listed("Press (/b/p.icc)"), 1},
        {"a unique bare name of a walked file", Items({"a.icc", "press.icc"}), "/a/press.icc",
         Listed("Press"), 1},
        {"a unique bare name, the library silent", Items({"a.icc", "press.icc"}), "/a/press.icc",
         Unanswered(), 1},
        {"the bare name of a file no list offers", Items({"a.icc", "press.icc"}), "/elsewhere/press.icc",
         NotWalked(), file_field::kNotListed},
        {"the name in another case is another file", Items({"PRESS.icc"}), "/a/press.icc", Unanswered(),
         file_field::kNotListed},
        {"a bare name shown twice", Items({"press.icc", "press.icc"}), "/a/press.icc", Unanswered(),
         file_field::kNotDistinct},
        {"the library's text shown twice", Items({"Press", "Press"}), "/a/p.icc", Listed("Press"),
         file_field::kNotDistinct},
        {"an empty list", Items({}), "/a/press.icc", Listed("Press"), file_field::kNotListed},
    };
    // The case's description is printed on failure, since several cases share the same path.
    for (const auto& c : cases)
        EXPECT_EQ(file_field::FindListedFile(c.items, c.path, c.listed), c.expected) << c.what;
}
} // namespace
