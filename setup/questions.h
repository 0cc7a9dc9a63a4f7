// The set-up program's questions: town, country, home page, the mail reader's directory,
// and whether to hook the pop-up into TM.CFG.
#pragma once

// Asks in that order and changes YourTown, YourCountry, HomePage and TermailPath of
// Settings. An empty answer at any of the first four ends the program as cancelled.
void AskQuestions();
