#include "AppLibTestSupport.h"

#include "VDMessageCodes.h"
#include "settings/GlobalsModule.h"
#include "workflows/WorkflowModule.h"

#include <set>

using namespace applibtest;

namespace
{

class WorkflowModuleTest : public AppLibTest
{
protected:
    // Asks for the workflow's object as the user interface does on the first page, and
    // returns the id that the library announces.
    int64_t Create(int32_t createCode)
    {
        // Other answers (the graph panes' drawings) may come beside it; one announces the object.
        int64_t id = 0;
        int announcements = 0;
        for (const Received& m : Send(createCode))
        {
            if (m.code != createCode)
                continue;
            EXPECT_EQ(m.target, 0);
            EXPECT_EQ(m.callDepth, 1);
            id = m.value;
            ++announcements;
        }
        EXPECT_EQ(announcements, 1);
        return id;
    }

    // The channel description rows among the messages, in order.
    static std::vector<std::string> Rows(const std::vector<Received>& messages, int64_t id)
    {
        std::vector<std::string> rows;
        for (const Received& m : messages)
        {
            // Sub-index 20: the channel rows (the other sub-indices are options).
            if (m.code != MsgProfileOptions || m.value != 20)
                continue;
            EXPECT_EQ(m.target, id);
            EXPECT_EQ(m.value2, int64_t(rows.size()));
            rows.push_back(m.text);
        }
        return rows;
    }

    static const Received* Find(const std::vector<Received>& messages, int32_t code, const char* text)
    {
        for (const Received& m : messages)
        {
            if (m.code == code && (!text || m.text == text))
                return &m;
        }
        return nullptr;
    }
};

using Texts = std::vector<std::string>;

TEST_F(WorkflowModuleTest, EachWorkflowGetsOneObjectWithAnIdAbove32Bits)
{
    Start();
    const int64_t link = Create(MsgDeviceLinkCreate);
    const int64_t printer = Create(MsgPrinterProfileCreate);
    EXPECT_GT(link, int64_t(1) << 32);
    EXPECT_GT(printer, int64_t(1) << 32);
    EXPECT_NE(link, printer);
    // Every workflow and tool the main window creates on its first page has its own object.
    std::set<int64_t> ids{link, printer};
    for (int32_t code :
         {MsgEditLinkCreate, MsgSaveInkCreate, MsgLinearizeCreate, MsgColorMatchCreate, MsgDLUpdaterCreate})
    {
        const int64_t id = Create(code);
        EXPECT_GT(id, int64_t(1) << 32) << code;
        EXPECT_TRUE(ids.insert(id).second) << code;
    }
    // Entering a page is answered with the page's values, as a refresh is.
    EXPECT_FALSE(Send(MsgPageEnter, link).empty());
    // Asking again announces the same object.
    EXPECT_EQ(Create(MsgDeviceLinkCreate), link);
    // A create code addressed to an object is no create request.
    EXPECT_TRUE(Send(MsgDeviceLinkCreate, printer).empty());
    // A new start forgets the objects.
    Restart();
    EXPECT_NE(Create(MsgPrinterProfileCreate), 0);
}

TEST_F(WorkflowModuleTest, ARefreshAnnouncesTheChannelsOfTheObjectOnly)
{
    Start();
    const int64_t id = Create(MsgPrinterProfileCreate);
    const std::vector<Received> refresh = Send(MsgRefresh, id);
    EXPECT_EQ(Rows(refresh, id),
              (Texts{"0 160 227\tCyan", "229 0 126\tMagenta", "255 237 0\tYellow", "35 31 32\tBlack"}));
    const Received* active = Find(refresh, MsgProfileChannelData, "Active");
    ASSERT_NE(active, nullptr);
    EXPECT_EQ(active->value, 0xf);
    EXPECT_EQ(active->value2, 4); // the channel count
    ASSERT_NE(Find(refresh, MsgProfileChannelData, "AutoInkSplit"), nullptr);
    ASSERT_NE(Find(refresh, MsgProfileChannelData, "InkSplit"), nullptr);
    const Received* order = Find(refresh, MsgProfileChannelDefinition, nullptr);
    ASSERT_NE(order, nullptr);
    EXPECT_EQ(order->value, 1);
    EXPECT_EQ(order->text, "0 1 2 3");
    EXPECT_EQ(order->value2, 3);
    for (const Received& m : refresh)
    {
        EXPECT_EQ(m.target, id);
        EXPECT_EQ(m.callDepth, 1);
    }

    // The channel dialog's request gets the same parameters, without lists and availabilities.
    const std::vector<Received> update = Send(MsgProfileChannelData, id, 0, "Update");
    EXPECT_EQ(Rows(update, id), Rows(refresh, id));
    ASSERT_NE(Find(update, MsgProfileChannelDefinition, nullptr), nullptr);
    EXPECT_EQ(Find(update, MsgCommandState, nullptr), nullptr);
    EXPECT_EQ(Find(update, MsgProfileConfigurations, nullptr), nullptr);
    // Nobody else is answered: not everybody, not an unknown object.
    EXPECT_TRUE(Send(MsgRefresh, 0).empty());
    EXPECT_TRUE(Send(MsgRefresh, id + 1000).empty());
}

// What the user interface sends is kept and announced back with the same code.
TEST_F(WorkflowModuleTest, ChannelSettingsAreKeptAndAnnouncedBack)
{
    struct Case
    {
        const char* what;
        int32_t code;
        int64_t value;
        const char* text;
        int64_t value2;
        // the announcement
        int64_t announcedValue;
        const char* announcedText;
        int64_t announcedValue2;
    };
    const Case cases[] = {
        {"active mask", MsgProfileChannelData, 0x7, "Active", 0, 0x7, "Active", 4},
        {"ink-split mask", MsgProfileChannelData, 0x30, "InkSplit", 0, 0x30, "InkSplit", 0},
        {"library chooses", MsgProfileChannelData, 0, "AutoInkSplit", 0, 0, "AutoInkSplit", 0},
        {"manual order", MsgProfileChannelDefinition, 1, "2 0 1 3", 3, 1, "2 0 1 3", 3},
        {"automatic order", MsgProfileChannelDefinition, 0, "", 3, 0, "Auto", 3},
    };
    Start();
    const int64_t id = Create(MsgDeviceLinkCreate);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        const std::vector<Received> answer = Send(c.code, id, c.value, c.text, c.value2);
        ASSERT_EQ(answer.size(), 1u);
        EXPECT_EQ(answer[0].code, c.code);
        EXPECT_EQ(answer[0].target, id);
        EXPECT_EQ(answer[0].value, c.announcedValue);
        EXPECT_EQ(answer[0].text, c.announcedText);
        EXPECT_EQ(answer[0].value2, c.announcedValue2);
        // And it stays: the next refresh says the same.
        const std::vector<Received> refreshed = Send(MsgRefresh, id);
        const Received* again = Find(refreshed, c.code, c.announcedText);
        ASSERT_NE(again, nullptr);
        EXPECT_EQ(again->value, c.announcedValue);
    }
    // Unknown keys of the channel code are not taken.
    EXPECT_TRUE(Send(MsgProfileChannelData, id, 1, "Whatever").empty());
    EXPECT_NE(Trace().find("ignored"), std::string::npos);
}

TEST_F(WorkflowModuleTest, ChannelRowsAreReplacedOrAppendedUpToSixteen)
{
    Start();
    const int64_t id = Create(MsgDeviceLinkCreate);
    // Replacing row 1 announces every row.
    EXPECT_EQ(Rows(Send(MsgProfileOptions, id, 20, "200 0 0\tRed", 1), id),
              (Texts{"0 160 227\tCyan", "200 0 0\tRed", "255 237 0\tYellow", "35 31 32\tBlack"}));
    // Rows beyond the next one, negative rows and rows past the limit are refused.
    for (int64_t row : {int64_t(6), int64_t(-1), int64_t(1) << 40})
        EXPECT_TRUE(Send(MsgProfileOptions, id, 20, "1 2 3\tX", row).empty()) << row;
    for (int row = 4; row < WorkflowModule::kMaxRows + 2; ++row)
        Send(MsgProfileOptions, id, 20, "1 2 3\tX", row);
    EXPECT_EQ(Rows(Send(MsgRefresh, id), id).size(), size_t(WorkflowModule::kMaxRows));
    // Another value of 4145 is another parameter, not a channel row.
    EXPECT_TRUE(Send(MsgProfileOptions, id, 21, "1 2 3\tX", 0).empty());
}

} // namespace

namespace
{
// The globals object: created on request with its text, which Apply keeps and Reset restores.
TEST_F(WorkflowModuleTest, TheGlobalsObjectSendsKeepsAndResetsItsText)
{
    Start();
    const std::vector<Received> created = Send(MsgGlobalsCreate);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0].code, MsgGlobalsCreate);
    const int64_t id = created[0].value;
    EXPECT_GT(id, int64_t(1) << 32);
    EXPECT_EQ(created[1].code, MsgGlobalsText);
    EXPECT_EQ(created[1].target, id);
    EXPECT_EQ(created[1].text, GlobalsModule::kInitialText);

    EXPECT_TRUE(Send(MsgGlobalsApply, id, 0, "FastTest = 1\n").empty());
    const std::vector<Received> refreshed = Send(MsgGlobalsRefresh, id);
    ASSERT_EQ(refreshed.size(), 1u);
    EXPECT_EQ(refreshed[0].text, "FastTest = 1\n");
    const std::vector<Received> reset = Send(MsgGlobalsReset, id);
    ASSERT_EQ(reset.size(), 1u);
    EXPECT_EQ(reset[0].text, GlobalsModule::kInitialText);
    // Another object's id is not the globals'.
    EXPECT_TRUE(Send(MsgGlobalsRefresh, id + 1).empty());
}
} // namespace
