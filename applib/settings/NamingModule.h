// The naming templates of the library's objects: a template is a text of literal characters
// and variables ("$[Date]") from which file names are built. The user interface's naming
// dialog exchanges everything with MsgFileSpec addressed to an object (answers go to the same
// target):
//   value -1  the variables: one entry per variable, key = the text to insert, "Name" = its name
//   value -2  the stored templates (one entry each), then value 0 with the current template
//   value  1  an entry without fields asks for that template's record; a record (name with
//             "Mask" and "ReadOnly") is stored under its name, then list and record are sent
//   value  2  removes the named template (not a built-in one), then list and current record
//   value  3  the example file name for a template text
//   value  0  the chosen template text becomes the current one
// The templates the user saves and the current text live in the preferences, so they survive
// a restart; the built-in templates are read-only.
#pragma once

#include "AppLibRouter.h"
#include "VDDataBase.h"

class NamingModule : public AppLibModule
{
public:
    explicit NamingModule(AppLibRouter& router) : AppLibModule(router) {}

    const char* GetName() const override { return "naming"; }
    bool HandleMessage(const VDCommMessage& message) override;

    // The file name a template gives for these values of the date and time variables.
    static VDString ExampleName(const VDString& mask, const VDString& date, const VDString& time);
    // The template last chosen in the naming dialog.
    VDString CurrentTemplate() { return GetCurrent(); }

private:
    void SendVariables(int64_t target);
    void SendTemplates(int64_t target);
    void SendRecord(int64_t target, const VDString& name);
    void SendCurrent(int64_t target);
    void Store(int64_t target, const VDDataBase& record);
    void Remove(int64_t target, const VDString& name);

    // The user's templates (in the preferences when they exist, else in memory).
    VDDataBase& Saved();
    void Changed();
    VDString GetCurrent();
    void SetCurrent(const VDString& mask);
    void Answer(int64_t target, int64_t value, const VDString& text);

    VDDataBase Fallback;
};
