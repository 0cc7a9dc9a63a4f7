// The DOS error numbers that the file services give back (files.h says what each means),
// in a header of their own so that the turning of host errors into them (dos_error.h) needs
// nothing else of the file services.
#pragma once

enum DosError : int {
    kDosOk = 0,
    kDosFileNotFound = 2,
    kDosPathNotFound = 3,
    kDosTooManyOpenFiles = 4,
    kDosAccessDenied = 5,
    kDosNotSameDevice = 17,
    kDosNoMoreFiles = 18,
    kDosSeekError = 25,
    kDosReadFault = 100,
    kDosWriteFault = 101,
    kDosFileNotOpen = 103,
    kDosNotOpenForReading = 104,
    kDosNotOpenForWriting = 105,
    kDosLineTooLong = 240,
    kDosLinkRefused = 241,
    kDosOwnerNotKept = 242,
    kDosLockRefused = 243,
    kDosLockTimeout = 244,
};
