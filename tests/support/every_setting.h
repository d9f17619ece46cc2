#pragma once
// Every setting of Brimlet.Cfg changed away from its default, as "Name=Value" lines in the order
// and forms brimset --show prints them: for the tests of --show and --set.
#include <string>
#include <vector>

inline const std::vector<std::string> kEverySettingChanged = {
    "StrikeSymbol=▒",
    "BbsName=Café ½ BBS",
    "SysopName=Sue Sysop",
    "BulletinFile=/SRV/BBS/TEXT/NEWS",
    "DatabaseFile=NOTES.DAT",
    "CrString=☺♪",
    "NoAbortString=",
    "DelayString=↨↨",
    "HeaderText=" + std::string(58, 'h'),
    "PickAlias=NO",
    "GetRaAlias=YES",
    "DefinedEmotion=YES",
    "PipeCodes=NO",
    "NoteCensoring=NO",
    "RandomExpressions=NO",
    "AllowDisconnect=NO",
    "CheckAlias=NO",
    "CtrlCodesAllowed=YES",
    "UseEnterPrompt=NO",
    "ScreenClears=NO",
    "ColorLinesDark=Green",
    "ColorLinesLight=LightGreen",
    "ColorHeaderText=White",
    "ColorHeaderBackground=DarkGray",
    "ColorMessageText=Cyan",
    "ColorUserName=LightMagenta",
    "ColorClock=Red",
    "ColorDate=Magenta",
    "ColorBlocks=DarkGray",
    "LineType=Double",
    "SysopSecurity=100",
    "MaxMsgLength=15",
    "BulletinMode=MULTI",
};
