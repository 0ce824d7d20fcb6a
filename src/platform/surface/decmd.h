/*
 * Numeric command ids for the editing surface, plus the status answers and run options used when
 * querying or executing those commands. The enums are unscoped, so their values convert to int
 * directly.
 */
#pragma once

// Editing command ids and status values of the editing surface.
namespace veld::decmd {

// The ids are not contiguous; numbers between them have no entry here.
enum : int {
    BOLD = 5000,
    COPY = 5002,
    CUT = 5003,
    DELETECELLS = 5005,
    DELETECOLS = 5006,
    DELETEROWS = 5007,
    FINDTEXT = 5008,
    FONT = 5009,
    GETBLOCKFMT = 5011,
    GETFONTNAME = 5013,
    GETFONTSIZE = 5014,
    HYPERLINK = 5016,
    INDENT = 5018,
    INSERTCELL = 5019,
    INSERTCOL = 5020,
    INSERTROW = 5021,
    INSERTTABLE = 5022,
    ITALIC = 5023,
    JUSTIFYCENTER = 5024,
    JUSTIFYLEFT = 5025,
    JUSTIFYRIGHT = 5026,
    LOCK_ELEMENT = 5027,
    MERGECELLS = 5029,
    ORDERLIST = 5030,
    OUTDENT = 5031,
    PASTE = 5032,
    REDO = 5033,
    SELECTALL = 5035,
    SEND_BACKWARD = 5036,
    BRING_FORWARD = 5037,
    SEND_BELOW_TEXT = 5038,
    BRING_ABOVE_TEXT = 5039,
    SEND_TO_BACK = 5040,
    BRING_TO_FRONT = 5041,
    SETBACKCOLOR = 5042,
    SETFONTNAME = 5044,
    SETFONTSIZE = 5045,
    SETFORECOLOR = 5046,
    SPLITCELL = 5047,
    UNDO = 5049,
    UNLINK = 5050,
    UNORDERLIST = 5051,
};

// QueryStatus answers.
enum Status : int {
    // Each answer above NotSupported contains Disabled's low bit, and Enabled, Latched and Ninched
    // all contain both of Enabled's bits, so a bit test for Enabled accepts all three.
    NotSupported = 0,
    Disabled = 1,
    Enabled = 3,
    Latched = 7,
    Ninched = 11,
};

// ExecCommand options.
enum Option : int {
    DoDefault = 0,
    PromptUser = 1,
    DontPromptUser = 2,
};

} // namespace veld::decmd
