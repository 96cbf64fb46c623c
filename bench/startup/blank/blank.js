document.documentElement.dataset.rendered = 'true';
