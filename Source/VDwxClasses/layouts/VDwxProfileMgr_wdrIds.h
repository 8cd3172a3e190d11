// Control ids of the profile manager page (VDwxProfileMgr_wdr*.cpp): one name per id for the layout
// tables, the profile manager object and the tests. An id means something only inside its page.
#pragma once

namespace ProfileMgrIds
{
// The page frame and the list pane.
constexpr int Splitter = 10001;
constexpr int Tabs = 10014; // notebook of the information tabs
constexpr int PathLabel = 10015;
constexpr int PathText = 10016; // path of the profile shown, shortened to the width
constexpr int ReferenceCheck = 10017;
constexpr int ReferenceText = 10018;
constexpr int CompareButton = 10019; // gamut comparison with the reference profile
constexpr int ClassLabel = 10020;
constexpr int ClassChoice = 10021;
constexpr int ClassInvert = 10022;
constexpr int SpaceLabel = 10023; // data colour space filter
constexpr int SpaceChoice = 10024;
constexpr int SpaceInvert = 10025;
constexpr int PCSLabel = 10026;
constexpr int PCSChoice = 10027;
constexpr int PCSInvert = 10028;
constexpr int TypeLabel = 10029;
constexpr int TypeChoice = 10030;
constexpr int TypeInvert = 10031;
constexpr int SearchLabel = 10032;
constexpr int SearchChoice = 10033;
constexpr int SearchInvert = 10034;
constexpr int SearchValue = 10035;
constexpr int ResetFilterButton = 10036;
constexpr int ProfileList = 10037;
constexpr int StatusText = 10038; // profile counts under the list
constexpr int DeleteButton = 10039;
constexpr int ReferenceButton = 10040;
constexpr int OpenButton = 10041;
constexpr int RevealButton = 10042;
constexpr int SaveButton = 10043;

// Gamut tab.
constexpr int Gamut2DPane = 10045;
constexpr int Gamut2DSlider = 10046;
constexpr int ProjectionCheck = 10047;
constexpr int Radio2D = 10060;
constexpr int Radio3D = 10061;
constexpr int IntentChoice = 10063;
constexpr int SampleDataText = 10065;
constexpr int SampleLoadButton = 10066;
constexpr int GamutBook = 10067;
constexpr int GamutInfoText = 10068;
constexpr int IntentRule = 10077;
constexpr int IntentLabel = 10078;
constexpr int SampleRule = 10079;
constexpr int SampleDataCheck = 10080;
constexpr int Gamut3DText = 10108;
constexpr int Gamut3DPane = 10109;
constexpr int ZoomSlider = 10110;

// General and Curves tabs.
constexpr int DescriptionLabel = 10069;
constexpr int DescriptionText = 10070;
constexpr int CopyrightLabel = 10071;
constexpr int CopyrightText = 10072;
constexpr int HeaderLabel = 10073;
constexpr int HeaderList = 10074;
constexpr int CurveChoice = 10075;
constexpr int CurvePane = 10076;

// Colorants tab.
constexpr int CreateTableButton = 10111;
constexpr int LoadTableButton = 10112;
constexpr int CreateOutputTableButton = 10113;
constexpr int LoadOutputTableButton = 10114;
constexpr int ColorantInfoText = 10115;
constexpr int ColorantWindow = 10116; // scrolled window holding both tables

// Workflow and Notes tabs.
constexpr int SourceLabel = 10117;
constexpr int SourceText = 10118;
constexpr int SourceButton = 10119;
constexpr int DestinationLabel = 10120;
constexpr int DestinationText = 10121;
constexpr int DestinationButton = 10122;
constexpr int ConditionIdLabel = 10123;
constexpr int ConditionIdText = 10124;
constexpr int ConditionLabel = 10125;
constexpr int ConditionText = 10126;
constexpr int InfoLabel = 10127;
constexpr int InfoText = 10128;
constexpr int RegistryLabel = 10129;
constexpr int RegistryText = 10130;
constexpr int ImportButton = 10131;
constexpr int WorkflowInfoText = 10132;
constexpr int NotesLabel = 10133;
constexpr int NotesText = 10134;
constexpr int NotesInfoText = 10135;

// The two colorant tables: every control of a table is its base plus an offset, the rows'
// controls the row's offset plus the row index (0 to ColorantRows - 1).
constexpr int ColorantBase = 31000;       // tag 'clrt'
constexpr int OutputColorantBase = 32000; // tag 'clot'
constexpr int ColorantNameHeading = 1;
constexpr int ColorantValuesHeading = 2;
constexpr int ColorantIntentChoice = 3;
constexpr int ColorantRowNumber = 100;
constexpr int ColorantName = 200;
constexpr int ColorantValues = 300;
constexpr int ColorantSwatch = 400;
constexpr int ColorantRows = 15;

// Entries of the page's pop-up menus: the first id plus the entry's index.
constexpr int PopupFirst = 21000;
constexpr int PopupLast = 21999;
} // namespace ProfileMgrIds
