var myMenu = new Array();
myMenu[0] = new Array("L","Home","Home page","index.htm");
myMenu[1] = new Array("S","","","");
myMenu[2] = new Array("M","The House","Our house","menu20");
myMenu[3] = new Array("S","","","");
var menu20 = new Array();
menu20[0] = new Array("L","Rooms","Our rooms","_4_Rooms.htm");
menu20[1] = new Array("S","","","");
menu20[2] = new Array("L","Prices","Prices of the season","_4_Prices.htm");
menu20[3] = new Array("S","","","");
myMenu[4] = new Array("L","Contacts","How to reach us","_4_Contacts.htm");
myMenu[5] = new Array("S","","","");

