// Site search: the index block below is written by the editor from the words
// of the published pages; ChiamaMotore looks up the word typed in the search
// form and lists the pages that hold it.
var PercImg1, PercImg2, PercImg3, PercImg4;
// The login script of the page counts its users in a variable of the same
// name: its value is put back after the index below, and the search keeps
// its own count, so that either script may load first.
var Conta;
var nContaAltro = Conta;
var Chiave = new Array(), Descr = new Array(), Perc = new Array();
// da qui

// a qui
var nContaRicerca = Conta || 0;
Conta=nContaAltro;

// The form must not be sent anywhere: Enter only starts the search.
document.addEventListener("submit", function (e) {
  if (e.target && e.target.id == "form1") e.preventDefault();
}, true);

function Nome_Pagina(sFile) {
  var s = String(sFile).replace(/\.htm$/, "");
  s = s.replace(/^_[0-9xy]_/, "");
  s = s.replace(/_page-([0-9]+)_/, " $1");
  return s == "index" ? "Home Page" : s;
}

function ChiamaMotore() {
  var oCampo = document.getElementsByName("ricerca")[0];
  if (!oCampo) return;
  var sParola = String(oCampo.value).replace(/^\s+|\s+$/g, "").toLowerCase();
  var oLista = document.getElementById("RisultatiRicerca");
  if (!oLista) {
    oLista = document.createElement("DIV");
    oLista.id = "RisultatiRicerca";
    oLista.style.cssText = "position:absolute;left:130px;top:380px;width:420px;max-height:300px;overflow:auto;z-index:32000;" +
      "background:#ffffff url(" + PercImg1 + ") repeat-x;border:1px solid #333333;padding:6px;font:12px verdana,arial,helvetica;text-align:left";
    document.body.appendChild(oLista);
  }
  while (oLista.firstChild) oLista.removeChild(oLista.firstChild);
  var oChiudi = document.createElement("IMG");
  oChiudi.src = PercImg2;
  oChiudi.alt = "Close";
  oChiudi.style.cssText = "float:right;cursor:pointer;width:16px;height:16px";
  oChiudi.onclick = function () { oLista.style.display = "none"; };
  oLista.appendChild(oChiudi);
  var oTitolo = document.createElement("DIV");
  oTitolo.style.fontWeight = "bold";
  oLista.appendChild(oTitolo);
  var nTrovati = 0;
  if (sParola.length > 0) {
    for (var i = 1; i <= nContaRicerca; i++) {
      if (Chiave[i] != sParola) continue;
      nTrovati++;
      var oRiga = document.createElement("DIV");
      oRiga.className = "RisultatoRicerca";
      oRiga.style.margin = "6px 0";
      var oLink = document.createElement("A");
      oLink.href = Perc[i];
      oLink.appendChild(document.createTextNode(Nome_Pagina(Perc[i])));
      oRiga.appendChild(oLink);
      var oDescr = document.createElement("DIV");
      oDescr.className = "DescrizioneRicerca";
      oDescr.appendChild(document.createTextNode(Descr[i]));
      oRiga.appendChild(oDescr);
      oLista.appendChild(oRiga);
    }
  }
  oTitolo.appendChild(document.createTextNode(nTrovati == 0 ? "No page holds the word \"" + sParola + "\"." :
    "Pages with the word \"" + sParola + "\": " + nTrovati));
  oLista.style.display = "block";
}
