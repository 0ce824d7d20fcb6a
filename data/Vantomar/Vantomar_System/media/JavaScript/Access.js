// Login of the protected pages of this website.
// The editor fills the data block below; the visitor's browser checks what
// is typed in the login area against it and opens the protected page.

var Conta=0;
var Utente=new Array();
var Pw=new Array();
var Link=new Array();

// Codes of the exported copies of this file: every character of a coded
// value is two digits.
var sAccessChars=".-ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
var sAccessCodes="11488522599633700744811855922966034077145188256299367310478421589532690643801754912865023976135087246198357209468320579431680542";
var sPasswordChars="-.ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
var sPasswordCodes="2982358841944700530659126518712477308336894295480154076013661972257831843790";
// A character outside a table is its mark (a code no character of that
// table has) and its UTF-16 unit in six digits, so none is lost.
var sAccessOutside="00";
var sPasswordOutside="02";

function AccessEncode(s, chars, codes, mark) {
  var out="";
  for (var i=0; i<s.length; i++) {
    var p=chars.indexOf(s.charAt(i));
    if (p>=0) out+=codes.substr(2*p, 2);
    else out+=mark+("00000"+s.charCodeAt(i)).slice(-6);
  }
  return out;
}

// A typed user id, coded as the exports code user ids.
function crypt(s) {
  return AccessEncode(String(s).toUpperCase(), sAccessChars, sAccessCodes, sAccessOutside);
}

// A typed password, coded as the exports code passwords.
function crypt2(s) {
  return AccessEncode(String(s).toUpperCase(), sPasswordChars, sPasswordCodes, sPasswordOutside);
}

// A coded page name back to the name.
function decrypt(s) {
  var out="";
  s=String(s);
  for (var i=0; i+1<s.length; i+=2) {
    if (s.substr(i, 2)==sAccessOutside) {
      out+=String.fromCharCode(parseInt(s.substr(i+2, 6), 10));
      i+=6;
      continue;
    }
    var p=sAccessCodes.indexOf(s.substr(i, 2));
    while (p>=0 && p%2!=0) p=sAccessCodes.indexOf(s.substr(i, 2), p+1);
    if (p>=0) out+=sAccessChars.charAt(p/2);
  }
  return out;
}

// da qui
// a qui

// The users counted above: a search script on the same page uses a count of
// the same name.
var nContaAccesso = Conta;

function AccessField(name) {
  var f=document.forms["form2"];
  if (!f || !f.elements[name]) return "";
  return String(f.elements[name].value).toLowerCase();
}

// The GO button and the Enter key of the login area.
function ClickArea() {
  if (typeof bClick!="undefined" && bClick) return;
  if (typeof inumClick!="undefined") inumClick++;
  var sUser=AccessField("user");
  var sPw=AccessField("pw");
  for (var i=1; i<=nContaAccesso; i++) {
    if (Utente[i]==sUser && Pw[i]==sPw && sUser!="") {
      bClick=true;
      window.location.href=Link[i];
      return;
    }
  }
  alert("UserID or Password not valid.");
}
