/*
 * Answers the update check from a file in the program folder instead of the network. HandleMessage
 * lets AnswerWithVersionFile try first; that takes a file name from the address with
 * VersionFileName, reads the file and sends its content with value 0. When it returns false it has
 * sent nothing, and HandleMessage sends the kFetchNotMade answer, so a request gets one answer.
 */
#include "shell/UpdateModule.h"

#include "AppLibNames.h"
#include "VDError.h"
#include "VDFile.h"
#include "VDFileSpec.h"
#include "VDMessageCodes.h"

const char UpdateModule::kNotMadeText[] =
    "The stand-in application library does not go online, so it cannot look for a newer version.";

VDString UpdateModule::VersionFileName(const VDString& address)
{
    VDString name = address;
    // The query goes first, since it may hold slashes itself: "x/tavik.vdb?v=1/2" becomes
    // "x/tavik.vdb", and the cut after the last slash then leaves "tavik.vdb".
    const int cut = name.FindOneOf("?#");
    if (cut >= 0)
        name = name.Left(cut);
    const int slash = name.ReverseFind('/');
    const int backslash = name.ReverseFind('\\');
    const int last = slash > backslash ? slash : backslash;
    if (last >= 0)
        name = name.Mid(last + 1);

    if (name.Length() <= 4 || name.c_str()[0] == '.' || name.Right(4) != ".vdb" || !AppLibIsPlainName(name))
        return VDString();
    return name;
}

bool UpdateModule::HandleMessage(const VDCommMessage& message)
{
    if (message.Code != MsgFetchURL)
        return false;
    if (!AnswerWithVersionFile(message))
        Router.SendToUI(VDCommMessage(MsgFetchURL, message.TargetId, kFetchNotMade, kNotMadeText));
    return true;
}

bool UpdateModule::AnswerWithVersionFile(const VDCommMessage& message)
{
    const VDString name = VersionFileName(message.Text);
    const VDString& folder = Router.GetConfig().programFolder;
    if (name.IsEmpty() || folder.IsEmpty())
    {
        Router.GetTrace().Note(VDString("update check: no local version file for ") + message.Text);
        return false;
    }
    // Folder and name are joined as they are, so programFolder has to end with its separator.
    const VDFileSpec spec(folder + name);
    if (!VDFileExists(spec))
    {
        Router.GetTrace().Note(VDString("update check: no version file ") + spec.GetPath());
        return false;
    }
    VDString content;
    try
    {
        VDFile file(spec, VDFileModeRead);
        file.Open(VDFileModeRead, VDFileOpenReport);
        if (file.GetLength() > kMaxVersionFileBytes)
        {
            Router.GetTrace().Note(VDString("update check: version file too large: ") + spec.GetPath());
            return false;
        }
        content = file.ReadAll(kMaxVersionFileBytes);
    }
    catch (const VDError& error)
    {
        Router.GetTrace().Note(
            VDString::Format("update check: %s not read (error %d)", spec.GetPath().c_str(), error.code));
        return false;
    }
    // An empty file counts as none: sent with value 0 it would pass for a check that was made.
    if (content.IsEmpty())
        return false;
    Router.SendToUI(VDCommMessage(MsgFetchURL, message.TargetId, 0, content));
    return true;
}
