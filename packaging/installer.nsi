; The Windows setup program: both plug-ins into their VST folders, the
; manual and its typeface into one folder, the manual's location for the
; plug-in, and an uninstaller listed in Add/Remove Programs.
; makensis -DVERSION= -DDLL64= -DDLL32= -DMANUAL= -DMANUAL_NAME= -DPSF= -DOUTFILE=
Unicode true
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "FileFunc.nsh"
!include "x64.nsh"
!include "LogicLib.nsh"

!define PRODUCT "ZTK Morvane"
!define SETTINGS_KEY "SOFTWARE\Orbelune\RARORAVAZ300"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\ZTK Morvane"

Name "${PRODUCT} ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\${PRODUCT}"
BrandingText "${PRODUCT} ${VERSION}"

Var Vst64Dir
Var Vst32Dir

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_COMPONENTS
!define MUI_PAGE_HEADER_TEXT "64-bit plug-in"
!define MUI_PAGE_HEADER_SUBTEXT "The folder your 64-bit host scans for VST 2 plug-ins."
!define MUI_DIRECTORYPAGE_VARIABLE $Vst64Dir
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipVst64
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_HEADER_TEXT "32-bit plug-in"
!define MUI_PAGE_HEADER_SUBTEXT "The folder your 32-bit host scans for VST 2 plug-ins."
!define MUI_DIRECTORYPAGE_VARIABLE $Vst32Dir
!define MUI_PAGE_CUSTOMFUNCTION_PRE SkipVst32
!insertmacro MUI_PAGE_DIRECTORY
!define MUI_PAGE_HEADER_TEXT "User manual"
!define MUI_PAGE_HEADER_SUBTEXT "The folder for the user manual and the plug-in's typeface."
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

Section "64-bit plug-in (ZTK Morvane_x64.dll)" SecVst64
  SetOutPath "$Vst64Dir"
  File "/oname=ZTK Morvane_x64.dll" "${DLL64}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Vst64Dir" "$Vst64Dir"
SectionEnd

Section "32-bit plug-in (ZTK Morvane.dll)" SecVst32
  SetOutPath "$Vst32Dir"
  File "/oname=ZTK Morvane.dll" "${DLL32}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Vst32Dir" "$Vst32Dir"
SectionEnd

Section "User manual" SecManual
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "/oname=${MANUAL_NAME}" "${MANUAL}"
  File "/oname=ZTKMorvane.psf" "${PSF}"
  WriteRegStr HKCU "${SETTINGS_KEY}" "ManualPath" "$INSTDIR\${MANUAL_NAME}"
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "Publisher" "Orbelune"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKLM "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKLM "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKLM "${UNINSTALL_KEY}" "NoRepair" 1
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecVst64} "For 64-bit hosts."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecVst32} "For 32-bit hosts."
  !insertmacro MUI_DESCRIPTION_TEXT ${SecManual} "The user manual and the typeface for text entry."
!insertmacro MUI_FUNCTION_DESCRIPTION_END

Function .onInit
  ; The uninstall entry belongs in the 64-bit view where there is one.
  ${If} ${RunningX64}
    SetRegView 64
  ${Else}
    ; No 64-bit host can run here.
    SectionSetFlags ${SecVst64} 0
  ${EndIf}
  StrCpy $Vst64Dir "$PROGRAMFILES64\VSTPlugins"
  StrCpy $Vst32Dir "$PROGRAMFILES32\VSTPlugins"
  ; Unattended installs may name the plug-in folders: /VST64=folder /VST32=folder
  ${GetParameters} $0
  ClearErrors
  ${GetOptions} $0 "/VST64=" $1
  ${IfNot} ${Errors}
    StrCpy $Vst64Dir $1
  ${EndIf}
  ClearErrors
  ${GetOptions} $0 "/VST32=" $1
  ${IfNot} ${Errors}
    StrCpy $Vst32Dir $1
  ${EndIf}
FunctionEnd

Function SkipVst64
  ${IfNot} ${SectionIsSelected} ${SecVst64}
    Abort
  ${EndIf}
FunctionEnd

Function SkipVst32
  ${IfNot} ${SectionIsSelected} ${SecVst32}
    Abort
  ${EndIf}
FunctionEnd

Function un.onInit
  ${If} ${RunningX64}
    SetRegView 64
  ${EndIf}
FunctionEnd

Section "Uninstall"
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "Vst64Dir"
  ${If} $0 != ""
    Delete "$0\ZTK Morvane_x64.dll"
    RMDir "$0"
  ${EndIf}
  ReadRegStr $0 HKLM "${UNINSTALL_KEY}" "Vst32Dir"
  ${If} $0 != ""
    Delete "$0\ZTK Morvane.dll"
    RMDir "$0"
  ${EndIf}
  Delete "$INSTDIR\${MANUAL_NAME}"
  Delete "$INSTDIR\ZTKMorvane.psf"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir "$INSTDIR"
  DeleteRegValue HKCU "${SETTINGS_KEY}" "ManualPath"
  ; The meter defaults stay for a later installation unless the user says so.
  MessageBox MB_YESNO|MB_ICONQUESTION "Also delete your saved meter defaults?" /SD IDNO IDNO keep
    DeleteRegKey HKCU "${SETTINGS_KEY}"
  keep:
  DeleteRegKey /ifempty HKCU "${SETTINGS_KEY}"
  DeleteRegKey /ifempty HKCU "SOFTWARE\Orbelune"
  DeleteRegKey HKLM "${UNINSTALL_KEY}"
SectionEnd
