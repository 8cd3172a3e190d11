// Control ids of the naming template and channel settings dialogs
// (VDwxClasses_wdr_Naming.cpp). Labels, the example field, the check boxes and the
// information line have none: the dialogs reach them through the published sizers.
#pragma once

namespace NamingIds
{
constexpr int TemplateChoice = 10001;
constexpr int Save = 10002;
constexpr int Remove = 10003;
constexpr int Template = 10004;
constexpr int Variables = 10005;
constexpr int Add = 10006;
constexpr int Apply = 10007;
} // namespace NamingIds
