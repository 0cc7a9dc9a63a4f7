// Waiting for Enter on the console.
#pragma once

// Reads one line from the keyboard; when the keys have run out, the program ends as any
// wait for a key does then.
void WaitForEnter();
