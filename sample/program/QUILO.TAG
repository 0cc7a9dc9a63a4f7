Hello {FIRSTNAME}, this tagline was chosen just for you.
A clean desk is a sign of a full disk.
Reality is for people who cannot handle tagline managers.
I'd rather be reading echomail.
{FIRSTNAME}, did you know that {QUOTE} of this message was quoted?
Written in {YOURTOWN}, {YOURCOUNTRY} on {FULLDATE}.
Only {MILLENIUM} days left until the next millennium.
The modem hums, the node answers, the mail flows./NAll is well in {YOURTOWN}.
Why is "abbreviation" such a long word?
My other computer is a pocket calculator.
Backups are for people who make mistakes. I make backups.
There are 10 kinds of people: those who read binary and those who don't.
Echomail: where every reply is late and every quote is too long.
{YOU} ({YOURADDRESS}) approves this message.
To err is human; to really foul things up takes a computer.
Press any key to continue, or any other key to quit.
I tried to be normal once. Worst two minutes of my life.
Sysops never die, they just lose their carrier.
It's not a bug, it's an undocumented feature.
Coffee: the sysop's fuel of choice.
/RThis line is a secret between you and me, {FIRSTNAME}.
/HFancy letters for fancy people.
Greetings from zone {YOURZONE} to zone {ZONE}.
{DEF}
Today is {DAY}, {MONTH} {YEAR}.
Random thought: {RANDOM}
Time is an illusion. Lunchtime doubly so.
A computer lets you make more mistakes faster than any other invention.
Never trust a computer you can't throw out of a window.
I came, I saw, I deleted all your files.
Floppy disks: the original cloud storage, if you count the dust.
Keep your messages short, {FIRSTNAME}; life is shorter.
My tagline collection is bigger than my message base.
Reply first, read the message later.
Out of memory. We wish to hold the whole sky, but we never will.
Don't worry, the computer will figure out what you meant.
Error: keyboard not found. Press F1 to continue.
Who needs a screen saver when you can just turn off the monitor?
Hard disks: where good files go to be forgotten.
Tea, Earl Grey, hot; and a fast modem, please.
If at first you don't succeed, call it version 1.0.
The early bird gets the worm; the early sysop gets the busy signal.
I love deadlines. I like the whooshing sound they make as they fly by.
Computers make very fast, very accurate mistakes.
{INITIAL}: thanks for writing, it made my day.
Quoting is an art; too bad most of us paint with a roller.
Origin lines are for amateurs; taglines are for poets.
There is no place like 127.0.0.1, but 2:280/1 comes close.
Written with {YOURINITIAL} care at {CURRENTTIME}.
One tagline a day keeps the boredom away.
Dear {FULLNAME}, about your subject "{SUBJECT}": I agree completely.
Learn from the mistakes of others; you can't make them all yourself.
Visit my home page: {YOURHOMEPAGE}
