// Anchors of the message code families: members are written as base plus
// offset, so a wrong base or offset would silently move a whole family onto
// codes the library reads differently. These are the numbers the library uses.
#include "VDMessageCodes.h"

static_assert(MsgProfileParam1 == 4121 && MsgProfileParam21 == 4141 && MsgProfileParam40 == 4160);
static_assert(MsgCalculateSave == MsgProfileParam + 17);
static_assert(MsgSourceProfile == 4231 && MsgDestinationProfile == 4233);
static_assert(MsgDeviceLinkParam4 == 4234 && MsgDeviceLinkParam18 == 4248 && MsgDeviceLinkParam20 == 4250);
static_assert(MsgEditLinkParam10 == 4050 && MsgEditLinkParam13 == 4053);
static_assert(MsgDLIterationParam1 == 4261 && MsgDLIterationParam11 == 4271);
static_assert(MsgSaveInkParam3 == 4283);
static_assert(MsgGlobalsParam1 == 4651 && MsgGlobalsParam6 == 4656);
static_assert(MsgLinearizeParam1 == 4721 && MsgLinearizeParam8 == 4728);
static_assert(MsgBatchParam1 == 6101 && MsgBatchParam7 == 6107 && MsgBatchParam8 == 6108);
static_assert(MsgDLUpdaterParam1 == 9181 && MsgDLUpdaterParam4 == 9184);
static_assert(MsgColorMatchParam1 == 12361 && MsgColorMatchParam12 == 12372 && MsgColorMatchParam14 == 12374);
static_assert(MsgProfileMgrParam3 == 5303 && MsgProfileMgrParam37 == 5337 && MsgProfileMgrParam43 == 5343);
static_assert(MsgProfileListParam3 == 11143 && MsgProfileListParam9 == 11149);
static_assert(Msg3DViewParam0 == 4440 && Msg3DViewParam5 == 4445 && Msg3DViewParam7 == 4447);
static_assert(MsgImagePaneParam2 == 4962 && MsgImagePaneParam11 == 4971);
static_assert(MsgUIQuestionVariant + 1 == 1022 && MsgUIQuestionVariant + 5 == 1026);

// One number, two messages: the receiver tells them apart by its context.
static_assert(MsgProgress == 2004 && MsgProfileListItem == MsgProgress);
